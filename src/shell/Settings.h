#pragma once

#include "DriveMap.h"

#include <QString>

namespace shell {

// Where the payroll lies on this machine, read from quiravo.ini:
//
//   [Folha]
//   PATH=C:\LUMERA\FOLHA      ; the folder of the alias "Folha"
//   [Drives]
//   C=demo/C                  ; one key per drive letter, relative to the ini's folder
//   [Ajuda]
//   Host=https://...          ; the maker's help pages
//   [eSocial]
//   Certificado=C:\CERT\A1.pfx ; the company's A1 certificate (PKCS#12)
//   Esquemas=esquemas          ; the government's schema package: events are validated first
//   Ambiente=1                 ; 1 production, 2 restricted test environment (the default)
//   Lotacao=001                ; codLotacao (default: the branch's code)
//   TabelaRubricas=1           ; ideTabRubr (default 1)
//   Matricula=CODFUN           ; the CADFUN field sent as matricula (default CODFUN)
//
// Values are taken as written (a Windows path keeps its backslashes); a
// doubled backslash, as Qt's own INI writer leaves it, counts as one.
// The [eSocial] keys; paths resolved (a drive path through the map, a
// relative one from the settings file's folder), empty when not set.
struct EsocialSettings {
    QString certificate;
    QString schemaFolder;
    int environment = 2;
    QString lotacao;
    QString rubricTable;
    QString registrationField;
};

struct Settings {
    QString iniFile;    // the file read (or looked for)
    QString folhaPath;  // alias folder, a Windows text
    DriveMap drives;
    QString helpHost;
    EsocialSettings esocial;
    QString programFolder;  // the executable's folder: shipped files, TmpDb, Arquivos
    QString problem;        // why the file could not be read; empty when it was
    bool refused = false;   // something is there but was not read (see load)

    bool isLoaded() const { return problem.isEmpty(); }

    // A settings file holds a few lines; anything larger is not one.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // The first parameter line of the alias, as the database engine gives it.
    QString aliasPathLine() const { return QStringLiteral("PATH=") + folhaPath; }

    // Reads `iniFile`. A missing file gives empty settings with `problem`
    // set. So does, with `refused` set too, one that is not read: not a
    // regular file (a FIFO or a device would block or never end), larger
    // than kMaxFileSize, or unreadable. Nothing throws.
    static Settings load(const QString &iniFile, const QString &programFolder);

    // The settings file to use: `explicitFile` (the CLI's --config) when
    // given, else the environment variable QUIRAVO_CONFIG, else quiravo.ini
    // in `programFolder`.
    static QString locate(const QString &explicitFile, const QString &programFolder);
};

}  // namespace shell
