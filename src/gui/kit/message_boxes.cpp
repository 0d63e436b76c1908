/*
 * Fills the Dialogy callbacks with Qt's own message, file, colour and folder dialogs. Each blocks
 * its caller until the user answers, and a cancelled choice of file, colour or folder comes back
 * as an empty string.
 */
#include "app/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace tobrin {

Dialogy Dialogy::standardne() {
    Dialogy d;
    d.info = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::information(o, t, x); };
    d.warning = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::warning(o, t, x); };
    d.error = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::critical(o, t, x); };
    d.otazka = [](QWidget* o, const QString& t, const QString& x) {
        // No is the default button, so a stray Enter confirms nothing; only an explicit Yes gives
        // true.
        return QMessageBox::question(o, t, x, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    d.ulozit_ako = [](QWidget* o, const QString& t, const QString& f, const QString& navrh) {
        QFileDialog dialog(o, t, navrh, f);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added only when the typed name has no suffix.
        dialog.setDefaultSuffix(QStringLiteral("json"));
        dialog.selectFile(navrh);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };
    d.vyber_farbu = [](QWidget* o, const QString& t, const QString& pociatocna) {
        // Cancelling gives an invalid colour. A chosen one is returned as upper-case #RRGGBB,
        // without alpha.
        const QColor c = QColorDialog::getColor(QColor(pociatocna), o, t);
        return c.isValid() ? c.name(QColor::HexRgb).toUpper() : QString();
    };
    d.vyber_priecinok = [](QWidget* o, const QString& t, const QString& zaciatok) {
        return QFileDialog::getExistingDirectory(o, t, zaciatok);
    };
    return d;
}

}  // namespace tobrin
