#pragma once

// A small payroll installation in a temporary folder:
//   quiravo.ini           [Folha] PATH=C:\LUMERA\FOLHA, [Drives] C=C
//   C/Arquivos de Programas/Lumera/empresaFolha.DB
//       1 EMPRESA A  LUMERA\EMPA   (three branches, two named FILIAL CENTRO)
//       2 EMPRESA B  \EMPB         (leading backslash; two branches)
//       3 EMPRESA C  LUMERA\EMP09  (folder missing)
//   C/lumera/folha, C/lumera/empa (lower case on disk), C/EMPB
//   prog/                 the executable's folder, with the shipped
//                         TabRubricas and TabRubricaTRCT (.DB and .px)

#include "support/QStringPrinter.h"

#include <QString>
#include <QTemporaryDir>

class ShellFixture {
public:
    ShellFixture();

    QString root() const { return m_dir.path(); }
    QString iniFile() const { return root() + "/quiravo.ini"; }
    QString programFolder() const { return root() + "/prog"; }
    QString folderA() const { return root() + "/C/lumera/empa"; }
    QString folderB() const { return root() + "/C/EMPB"; }

    // Employees of A, as stored (CODFUN, NOME, NR_CPF).
    static constexpr int kNamedEmployeesA = 4;

private:
    QTemporaryDir m_dir;
};
