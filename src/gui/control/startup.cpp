#include "gui/control/startup.h"

#include "gui/control/application.h"
#include "gui/control/control_window.h"
#include "app/single_instance.h"
#include "calendar/directory.h"
#include "foundation/diagnostics.h"
#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/version.h"
#include "projection/text_measure.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace tobrin {

// Period names of the song directory, for the start banner.
QStringList obdobia_direktoria() {
    return nazvy_obdobi_direktoria();
}

void nastav_ikonu(QWidget* okno, const QString& ico, const QString& png) {
    if (!QFileInfo::exists(ico)) {
        log_info(QStringLiteral("Ikona nebola nájdená na ceste: ") + ico);
        return;
    }
    QIcon icon(ico);
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
        QApplication::setWindowIcon(icon);
        if (okno) okno->setWindowIcon(icon);
        return;
    }
    log_info(QStringLiteral("Nastavenie .ico zlyhalo, skúšam PNG fallback"));
    QIcon nahradna(QFileInfo::exists(png) ? png : ico);
    if (nahradna.isNull() || nahradna.availableSizes().isEmpty()) {
        log_error(QStringLiteral("Zlyhal aj PNG fallback pre ikonu"));
        return;
    }
    // The application icon is inherited by every later window (projection, dialogs).
    QApplication::setWindowIcon(nahradna);
    if (okno) okno->setWindowIcon(nahradna);
}

namespace {

// Older Slovak catalogues keep the standard buttons ("&Yes", "&No", ...) under the context
// of the button box, while the dialogs ask under the platform theme's context.
class QtTranslation : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* text, const char* disambiguation, int n) const override {
        QString t = QTranslator::translate(context, text, disambiguation, n);
        if (t.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            t = QTranslator::translate("QDialogButtonBox", text, disambiguation, n);
        return t;
    }
};

}  // namespace

QTranslator* nacitaj_preklady_qt(QCoreApplication& app) {
    const QString priecinok = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* preklad = new QtTranslation(&app);
    if (!preklad->load(QStringLiteral("qtbase_sk"), priecinok) || !QCoreApplication::installTranslator(preklad)) {
        log_error(QStringLiteral("Slovenské texty Qt (qtbase_sk) sa nenašli v ") + priecinok);
        delete preklad;
        return nullptr;
    }
    return preklad;
}

QString text_kritickej_chyby(const QString& log_cesta, const QString& chyba) {
    return QStringLiteral("Aplikáciu Tobrin nebolo možné spustiť.\n\nPodrobnosti nájdete v súbore:\n") + log_cesta +
           QStringLiteral("\n\nChyba: ") + chyba;
}

namespace {

QString vynimka_sprava(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("neznáma chyba");
    }
}

void zobraz_kriticku_chybu(QPointer<ControlWindow> root, const std::exception_ptr& e) {
    log_exception(QStringLiteral("KRITICKÁ CHYBA V HLAVNOM BLOKU"), e);
    QString log_cesta;
    try {
        log_cesta = QFileInfo(cesty().LOG_PATH).absoluteFilePath();
    } catch (...) {
        log_exception(QStringLiteral("Nepodarilo sa získať absolútnu cestu k log súboru"));
    }
    if (log_cesta.isEmpty()) log_cesta = QStringLiteral("log_tobrin.txt");
    try {
        std::unique_ptr<QWidget> vlastne;
        QWidget* owner = root.data();
        if (owner) {
            owner->show();
        } else {
            vlastne = std::make_unique<QWidget>();
            owner = vlastne.get();
        }
        QMessageBox::critical(owner, QStringLiteral("Kritická chyba pri štarte"),
                              text_kritickej_chyby(log_cesta, vynimka_sprava(e)));
        if (root) delete root.data();
    } catch (...) {
        log_exception(QStringLiteral("Zlyhanie UI pri zobrazení kritickej chyby"));
        std::printf("Úplné zlyhanie UI: %s\nPôvodná chyba:\n%s\n",
                    qUtf8Printable(popis_vynimky(std::current_exception())), qUtf8Printable(popis_vynimky(e)));
    }
}

}  // namespace

int spustit_aplikaciu(QApplication& app) {
    QPointer<ControlWindow> root;
    try {
        const Cesty& c = cesty();
        nastav_log_subor(c.LOG_PATH);
        SingleInstance instancia(c.CONFIG_DIR);
        if (!instancia.ziskaj()) return 0;
        nacitaj_preklady_qt(app);
        spustit_startovaciu_diagnostiku(c, obdobia_direktoria());

        root = new ControlWindow();
        root->setAttribute(Qt::WA_DeleteOnClose, false);
        root->hide();
        root->setWindowTitle(QStringLiteral("Tobrin v") + QString::fromLatin1(TOBRIN_VERSION));
        _inicializovat_fonty();

        // The projection is shown right after the control window's first frame, before the
        // first key can reach it.
        auto* controller = new Application(root, c, {}, {}, false);  // owned by the window

        root->show();
        QCoreApplication::processEvents();
        controller->zobrazit_projekcne_okno();
        // Decoding every size of the icon file is not worth delaying the first frame for.
        nastav_ikonu(root, c.APP_ICON, c.ICON_PNG);
        guarded(QStringLiteral("Nepodarilo sa nastaviť focus na hlavné okno"), [&] {
            root->raise();
            root->activateWindow();
            // The number field takes keys from the first frame on: a song number typed at once
            // is not lost to the window before the delayed focus move.
            controller->zamerat_manual_entry();
        });

        instancia.pri_dalsom_spusteni([root] {
            if (!root) return;
            root->setWindowState(root->windowState() & ~Qt::WindowMinimized);
            root->show();
            root->raise();
            root->activateWindow();
        });

        // The loop ends when the control window is destroyed.
        QObject::connect(root, &QObject::destroyed, &app, &QCoreApplication::quit);
        app.setQuitOnLastWindowClosed(false);
        const int rc = app.exec();
        return rc;
    } catch (...) {
        zobraz_kriticku_chybu(root, std::current_exception());
        return 1;
    }
}

}  // namespace tobrin
