#include "app/dialogs.h"

#include <QMessageBox>

namespace tobrin {

Dialogy Dialogy::standardne() {
    Dialogy d;
    d.info = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::information(o, t, x); };
    d.warning = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::warning(o, t, x); };
    d.error = [](QWidget* o, const QString& t, const QString& x) { QMessageBox::critical(o, t, x); };
    d.otazka = [](QWidget* o, const QString& t, const QString& x) {
        return QMessageBox::question(o, t, x, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    return d;
}

}  // namespace tobrin
