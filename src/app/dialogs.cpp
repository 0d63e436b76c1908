/*
 * Fills the dialog callbacks with Qt's modal message boxes and file chooser, each taking its owner
 * widget from the caller.
 */
#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tobrin {

Dialogy Dialogy::standardne() {
    Dialogy d;
    d.info = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::information(o, t, x); };
    d.warning = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::warning(o, t, x); };
    d.error = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::critical(o, t, x); };
    d.otazka = [](QWidget* o, const QString& t, const QString& x) {
        // No is the default button, so pressing Enter without a choice or closing the box counts
        // as a refusal.
        return QMessageBox::question(o, t, x, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    d.ulozit_ako = [](QWidget* o, const QString& t, const QString& f, const QString& navrh) {
        QFileDialog dialog(o, t, navrh, f);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is added to a name typed without one: "zaloha" comes back as "zaloha.json".
        dialog.setDefaultSuffix(QStringLiteral("json"));
        dialog.selectFile(navrh);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };
    return d;
}

}  // namespace tobrin
