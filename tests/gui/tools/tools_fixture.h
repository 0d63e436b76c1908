/*
 * The fixture builds the helper tools around a plain control window and answers their callbacks
 * from its own members, so a test steers them by setting members and reads back what was recorded.
 * The tools are created on the first call of nastroje() and keep a pointer to pamat, which
 * therefore carries values in both directions. Delays come from the manual clock and pass when a
 * test moves it. TearDown takes the tools down before the control window they refer to.
 */
#pragma once
// The helper tools over a stand-in control window: a song-number field, remembered values
// and settings saves kept by the test, recorded dialogs and a clock moved by hand.
#include "support/wait.h"
#include "tools/fake_clock.h"
#include "gui/tools/helper_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace tobrin {

using test::pockaj;

// Writes raw bytes, so a test can choose the encoding, and replaces an existing file. The data is
// on disk on return, as the destructor of QFile closes the file. A failed ASSERT leaves this
// function but not the calling test.
inline void zapis_subor(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Reads the file as UTF-8. The text "<chýba>" tells a file that cannot be opened from an empty
// one, which gives an empty string.
inline QString obsah_suboru(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<chýba>");
}

class Nastroje : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    test::FalosneHodiny hodiny;
    // A QPointer, because a test may delete the control window itself; TearDown then deletes null.
    QPointer<QWidget> master;
    QLineEdit* manual_entry = nullptr;
    Nastavenia pamat;
    std::vector<std::pair<Nastavenia, bool>> ulozenia;  // values at each save, and its flag
    QStringList dialogy;       // "title|text"
    // Read when a question is asked, so it can be changed until then.
    bool odpoved_ano = false;
    QString vybrany_priecinok;
    // Two monitors side by side, the second starting at x = 1920 where the first ends. An empty
    // optional means that the platform offers no list.
    std::optional<std::vector<Monitor>> monitory = std::vector<Monitor>{{0, 0, 1920, 1080, true},
                                                                        {1920, 0, 1280, 720, false}};
    // Makes the query throw, a case apart from the empty optional.
    bool chyba_monitorov = false;
    bool projekcne_okno = true;
    bool test_zobrazeny = true;  // the test text really stood on the chosen monitor
    QStringList projekcia;     // "monitor N", "enter"
    QList<QUrl> otvorene_weby;
    int resety = 0;
    int fokusy = 0;  // focus handed back to the song-number field
    std::unique_ptr<HelperTools> n;

    void SetUp() override {
        pamat.song_folder = tmp.filePath(QStringLiteral("piesne"));
        QDir().mkpath(pamat.song_folder);
        master = new QWidget();
        auto* l = new QVBoxLayout(master);
        manual_entry = new QLineEdit(master);
        l->addWidget(manual_entry);
        master->resize(800, 600);
        master->show();
        // Without an active window setFocus() would not give the field the real keyboard focus.
        QApplication::setActiveWindow(master);
    }
    void TearDown() override {
        // The tools hold the window pointer and callbacks into this fixture, so they go first;
        // deleting the window also deletes its child manual_entry.
        n.reset();
        delete master.data();
    }

    HelperTools& nastroje() {
        if (!n) {
            KontextNastrojov k;
            k.master = master;
            k.nastavenia = &pamat;
            // Stores a copy of pamat, so later changes do not alter what an earlier save recorded.
            k.ulozit_nastavenia = [this](bool flag) { ulozenia.emplace_back(pamat, flag); };
            k.zamerat_manual_entry = [this] {
                ++fokusy;
                manual_entry->setFocus();
            };
            k.reset_ui = [this] { ++resety; };
            k.enter_aktivuj_projekciu = [this] { projekcia << QStringLiteral("enter"); };
            k.ma_projekcne_okno = [this] { return projekcne_okno; };
            k.presun_projekciu = [this](int i) { projekcia << QStringLiteral("monitor %1").arg(i); };
            k.ukaz_test_projekcie = [this](int i) {
                projekcia << QStringLiteral("test %1").arg(i);
                return test_zobrazeny;
            };
            k.ukonci_test_projekcie = [this] { projekcia << QStringLiteral("obnovene"); };
            k.monitory = [this]() -> std::optional<std::vector<Monitor>> {
                if (chyba_monitorov) throw std::runtime_error("xrandr zlyhal");
                return monitory;
            };
            // One recorder serves all three kinds of message, so a test sees title and text but
            // not the kind.
            auto zaznam = [this](QWidget*, const QString& t, const QString& x) { dialogy << t + QLatin1Char('|') + x; };
            k.dialogy.info = k.dialogy.warning = k.dialogy.error = zaznam;
            k.dialogy.otazka = [this](QWidget*, const QString& t, const QString& x) {
                dialogy << t + QLatin1Char('|') + x;
                return odpoved_ano;
            };
            k.dialogy.vyber_priecinok = [this](QWidget*, const QString& t, const QString& zaciatok) {
                dialogy << t + QLatin1Char('|') + zaciatok;
                return vybrany_priecinok;
            };
            k.otvor_web = [this](const QUrl& u) { otvorene_weby << u; };
            // Every delay the tools request through this runs on hodiny and not in real time.
            k.odklady = hodiny.vyroba();
            n = std::make_unique<HelperTools>(k);
        }
        return *n;
    }
    // Follows the current song folder, so the path changes once a test has chosen another one.
    QString subor(const QString& meno) const { return QDir(pamat.song_folder).filePath(meno); }
};

}  // namespace tobrin
