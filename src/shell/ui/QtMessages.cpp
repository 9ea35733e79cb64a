#include "QtMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace shell {

namespace {

QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString title()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quiravo") : name;
}

}  // namespace

void QtMessages::error(const QString &text)
{
    QMessageBox::critical(owner(), title(), text, QMessageBox::Ok);
}

bool QtMessages::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No, owner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtMessages::information(const QString &text)
{
    QMessageBox::information(owner(), title(), text, QMessageBox::Ok);
}

QString QtMessages::input(const QString &boxTitle, const QString &prompt, const QString &proposed)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(boxTitle);
    dialog.setLabelText(prompt);
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : proposed;
}

QString QtMessages::secret(const QString &boxTitle, const QString &prompt)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(boxTitle);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace shell
