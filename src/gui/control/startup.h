#pragma once
#include <QApplication>
#include <QStringList>

class QTranslator;

namespace tobrin {

// Period names of the song directory, for the start log.
QStringList obdobia_direktoria();

// The start-up sequence: diagnostics, hidden root window, fonts, icon, controller,
// event loop. Any failure ends in the "Kritická chyba pri štarte" dialog. Returns the exit code.
int spustit_aplikaciu(QApplication& app);

// Sets the application icon from `ico`, falling back to `png`; logs what failed.
void nastav_ikonu(QWidget* okno, const QString& ico, const QString& png);

// Installs Qt's own Slovak texts (buttons of the standard dialogs and choosers). Returns the
// translator, owned by `app`, or nullptr when the translation is missing.
QTranslator* nacitaj_preklady_qt(QCoreApplication& app);

// Text of the fatal start dialog.
QString text_kritickej_chyby(const QString& log_cesta, const QString& chyba);

}  // namespace tobrin
