#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quiravo needs,
# when any is missing. fonts-liberation2 makes "Arial" resolve to a font of
# the same metrics (the TRCT layouts are measured in it); poppler-utils
# gives pdftotext and pdftoppm to the tests that read the PDFs back; lld
# links the test programs faster. libxmlsec1-dev (with libxml2-dev and
# libssl-dev) signs the eSocial events with an A1 certificate and validates
# them against the government's schema; openssl makes the tests' throw-away
# certificates.
# Sourced by ./run and ./test.
quiravo_packages=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev libgl-dev
  pxlib-dev libsqlite3-dev
  libgtest-dev libbenchmark-dev
  libxml2-utils libxml2-dev libxmlsec1-dev libssl-dev openssl
  clang-format
  fonts-liberation2 poppler-utils
)

quiravo_install_deps() {
  local missing=()
  for p in "${quiravo_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalando pacotes: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quiravo_build DIR [CMAKE_ARGS...]: configures (RelWithDebInfo unless the
# arguments say otherwise) and builds.
quiravo_build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}
