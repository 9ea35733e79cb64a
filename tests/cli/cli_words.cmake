# Runs `quiravo-cli words` with a few amounts and checks output and exit code.
# Called as: cmake -DCLI=<path of quiravo-cli> -P cli_words.cmake

function(expect_words expected_rc expected_out expected_err)
  execute_process(COMMAND "${CLI}" words ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok TRUE)
  if(NOT rc STREQUAL expected_rc)
    set(ok FALSE)
  endif()
  if(NOT out STREQUAL expected_out)
    set(ok FALSE)
  endif()
  if(NOT expected_err STREQUAL "" AND NOT err MATCHES "${expected_err}")
    set(ok FALSE)
  endif()
  if(NOT ok)
    message(SEND_ERROR "words ${ARGN}: exit ${rc} (want ${expected_rc})\n"
      "stdout: [${out}] (want [${expected_out}])\nstderr: [${err}] (want match [${expected_err}])")
  endif()
endfunction()

set(words_1234 "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS, CINQUENTA E SEIS CENTAVOS\n")
expect_words(0 "${words_1234}" "" "1234,56")
expect_words(0 "${words_1234}" "" "1234.56")
expect_words(0 "${words_1234}" "" "1.234,56")
expect_words(0 "três reais, três centavos\n" "" "3.03" "--lower")
expect_words(0 "cinquenta centavos de real\n" "" "--lower" "0,5")
expect_words(0 "ZERO REAIS\n" "" "0")

expect_words(2 "" "O valor deve ser maior ou igual a 0,00" "-5")
expect_words(2 "" "valor inválido: \"abc\"" "abc")
expect_words(2 "" "máximo 999.999.999.999,99" "1000000000000")

expect_words(2 "" "Uso: quiravo-cli extenso")
expect_words(2 "" "Uso: quiravo-cli extenso" "1" "2")
expect_words(2 "" "opção desconhecida: --upper" "--upper" "1")
