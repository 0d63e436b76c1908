// The download dialogs on the offscreen platform against a local server: date and year
// dialogs, readings and vespers end to end, busy and offline messages, the progress window.
#include "support/worker_gate.h"
#include "gui/download/date_dialog.h"
#include "gui/download/download_dialogs.h"
#include "gui/download/progress_window.h"
#include "gui/download/year_dialog.h"
#include "download/local_server.h"
#include "download/http_session.h"
#include "download/site_client.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"
#include <httplib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <mutex>

using namespace tobrin;

namespace {

// The dialogs' runs go over the local server on the worker threads: more room than elsewhere.
constexpr int CAKANIE_MS = 8000;

using test::Brana;
using test::pockaj;

QString citaj(const QString& cesta) {
    return QString::fromUtf8(test::precitaj(cesta));
}

class Dialogy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        nastav_log_subor(tmp.filePath(QStringLiteral("diagnostika.txt")));
        nastav_diagnostiku(true);
        nastav_funkciu_cakania([](double) {});  // retry waits of the readings pass at once
        priecinok = tmp.filePath(QStringLiteral("piesne"));
        // The fixture pages of both sites; "pomaly" holds a request until the test lets it go.
        server = std::make_unique<test::LokalnyServer>([this](const httplib::Request& req, httplib::Response& res, int) {
            if (pomaly) brana.cakaj();
            const QByteArray telo = test::stranka_z_fixtures(req);
            if (telo.isEmpty()) {
                res.status = 404;
                return;
            }
            if (polovica) {
                // The connection drops half-way through the page.
                const std::string kus = telo.left(telo.size() / 2).toStdString();
                res.set_content_provider(telo.size(), "text/html",
                                         [kus](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) sink.write(kus.data(), kus.size());
                                             return offset == 0;
                                         });
                return;
            }
            res.set_content(telo.toStdString(), "text/html");
        });
        hlavne = std::make_unique<QWidget>();
        hlavne->resize(800, 600);
        vstup = new QLineEdit(hlavne.get());  // the song-number field
        hlavne->show();
        pool = std::make_unique<WorkerPool>(2, QStringLiteral("TobrinDL"));
        dialogy = std::make_unique<DownloadDialogs>(zavislosti());
    }
    void TearDown() override {
        brana.otvor();
        // Jobs end while the fixture they report to still stands.
        EXPECT_TRUE(pool->ukonci(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
        nastav_funkciu_cakania({});
        dialogy.reset();
        hlavne.reset();
    }

    ZavislostiStahovania zavislosti() {
        ZavislostiStahovania z;
        z.hlavne_okno = hlavne.get();
        z.pool = pool.get();
        z.zamky = &zamky;
        z.zatvara_sa = [] { return false; };
        z.priecinok_piesni = [this] { return priecinok; };
        z.znaky_chorov = [] { return true; };
        z.reset_ui = [this] { ++resety; };
        z.zamerat_vstup = [this] {
            ++focus;
            if (vstup) vstup->setFocus(Qt::OtherFocusReason);
        };
        z.obnov_zoznam = [this] { ++obnovy; };
        z.spravy.info = [this](QWidget* o, const QString& t, const QString& x) { zaznamenaj(o, t, x); };
        z.spravy.error = [this](QWidget* o, const QString& t, const QString& x) { zaznamenaj(o, t, x); };
        z.spravy.otazka = [this](QWidget*, const QString& t, const QString& x) {
            otazky << t + QLatin1Char('|') + x;
            return odpoved_ano;
        };
        for (int i = 0; i < 7; ++i) z.zbierky.push_back(davka_zbierky(i));
        z.volby_citania.base_url = server->base_url();
        z.volby_citania.timeouty = HttpTimeouty{2.0, 5.0};
        z.volby_vespery = z.volby_citania;
        // The real probe, pointed at the local server or at a port where nothing listens.
        z.test_internetu = [this, port = server->port(), mrtvy = test::volny_port()] {
            return over_koncove_body({{QStringLiteral("127.0.0.1"), online ? port : mrtvy}}, 1.0);
        };
        return z;
    }

    void zaznamenaj(QWidget* o, const QString& t, const QString& x) {
        EXPECT_EQ(o, hlavne.get());  // every message belongs to the main window
        spravy << t + QLatin1Char('|') + x;
        if (t == QStringLiteral("Čítania aktualizované"))
            citania_pri_sprave = citaj(QDir(priecinok).filePath(QStringLiteral("citania.txt")));
    }

    // A batch that writes one file per step and waits at the gate half-way.
    FunkciaZbierky davka_zbierky(int index) {
        return [this, index](int rok, const QString& p, const PriebehCallback& priebeh, std::stop_token) {
            priebeh(QStringLiteral("Začínam sťahovanie pre rok %1.").arg(rok), 0, 2);
            QFile f(QDir(p).filePath(QStringLiteral("%1L.txt").arg(index + 1)));
            f.open(QIODevice::WriteOnly);
            f.write("\nR.: Pán je môj pastier.\n");
            f.close();
            priebeh(QStringLiteral("1L: sťahujem 01.01.2026..."), 1, 2);
            if (pomala_davka) brana.cakaj();
            priebeh(QStringLiteral("Hotovo."), 2, 2);
            VysledokRefrenov v;
            v.uspech = true;
            v.celkovo = 2;
            v.subory = QStringList{f.fileName()};
            return v;
        };
    }

    QTemporaryDir tmp;
    QString priecinok;
    std::unique_ptr<test::LokalnyServer> server;
    std::unique_ptr<QWidget> hlavne;
    QPointer<QLineEdit> vstup;
    std::unique_ptr<WorkerPool> pool;
    ZamkyStahovania zamky;
    std::unique_ptr<DownloadDialogs> dialogy;
    Brana brana;
    std::atomic<bool> pomaly{false}, polovica{false}, pomala_davka{false};
    bool online = true, odpoved_ano = true;
    int resety = 0, focus = 0, obnovy = 0;
    QStringList spravy, otazky;
    QString citania_pri_sprave;
};

TEST_F(Dialogy, DateDialogLayoutInvalidDateAndCancel) {
    QPointer<DateDialog> d = dialogy->open_citanie();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Stiahnuť čítania"));
    EXPECT_EQ(d->size(), QSize(320, 290));
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->mesiac()->text().size(), 2);
    EXPECT_TRUE(d->den()->hasFocus() || QApplication::focusWidget() == nullptr);

    d->den()->setValue(31);
    d->mesiac()->setValue(2);
    QTest::keyClick(d->den(), Qt::Key_Return);  // Enter acts as "Stiahnuť vybraný dátum"
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->chyba()->text(), QStringLiteral("Neplatný dátum – skontroluj hodnoty."));
    EXPECT_EQ(resety, 0);

    // The year box cannot be typed into, only stepped, and Tab never lands in it: the keys of
    // "14 Tab 12 Tab 2025" never seem to reach it.
    const int rok = d->rok()->value();
    QTest::keyClicks(d->rok(), QStringLiteral("1"));
    EXPECT_EQ(d->rok()->value(), rok);
    EXPECT_EQ(d->rok()->focusPolicy(), Qt::NoFocus);
    for (QWidget* w = d->den()->nextInFocusChain(); w != d->den(); w = w->nextInFocusChain())
        EXPECT_TRUE(w != d->rok() || !(w->focusPolicy() & Qt::TabFocus));

    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(pockaj([&] { return d.isNull(); }, CAKANIE_MS));
    EXPECT_TRUE(spravy.isEmpty());
    EXPECT_FALSE(zamky._citania_lock->locked());

    // The window's close button cancels as well.
    QPointer<DateDialog> v = dialogy->open_vespery();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Stiahnuť vešpery"));
    v->close();
    ASSERT_TRUE(pockaj([&] { return v.isNull(); }, CAKANIE_MS));
    EXPECT_EQ(resety, 0);
    EXPECT_TRUE(server->poziadavky().empty());
}

TEST_F(Dialogy, ReadingsAreDownloadedAndReCutBeforeTheMessage) {
    QPointer<DateDialog> d = dialogy->open_citanie();
    d->den()->setValue(18);
    d->mesiac()->setValue(2);
    d->rok()->setValue(2026);
    d->tlacidlo_stiahnut()->click();
    EXPECT_EQ(resety, 1);
    ASSERT_TRUE(pockaj([&] { return !spravy.isEmpty(); }, CAKANIE_MS));
    EXPECT_TRUE(pockaj([&] { return d.isNull(); }, CAKANIE_MS));
    // The readings came from the local server, and the message names it.
    ASSERT_TRUE(spravy[0].startsWith(QStringLiteral("Čítania aktualizované|Čítania pre 18.02.2026 boli úspešne stiahnuté!\n\n"
                                                    "Zdroj: 127.0.0.1\nSúbor: citania.txt\n")))
        << spravy[0].toStdString();
    // The file seen when the message came is already the projection form: blocks, no separator lines.
    EXPECT_TRUE(citania_pri_sprave.startsWith(QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU")));
    EXPECT_FALSE(citania_pri_sprave.contains(QString(60, QLatin1Char('-'))));
    EXPECT_FALSE(zamky._citania_lock->locked());
    EXPECT_EQ(obnovy, 1);
    EXPECT_GE(focus, 1);
    EXPECT_NE(hlavne->cursor().shape(), Qt::WaitCursor);  // busy cursor restored
}

TEST_F(Dialogy, VespersAreDownloadedWithTheBreviaryHost) {
    ASSERT_TRUE(dialogy->aktualizovat_vespery_gui(QDate(2026, 4, 1)));
    EXPECT_EQ(hlavne->cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(pockaj([&] { return !spravy.isEmpty(); }, CAKANIE_MS));
    EXPECT_TRUE(spravy[0].startsWith(
        QStringLiteral("Vešpery aktualizované|Vešpery pre 01.04.2026 boli úspešne stiahnuté!\n\nZdroj: 127.0.0.1\nSúbor: vespery.txt")));
    const QString v = citaj(QDir(priecinok).filePath(QStringLiteral("vespery.txt")));
    EXPECT_TRUE(v.contains(QStringLiteral("[L] ")));
    EXPECT_NE(hlavne->cursor().shape(), Qt::WaitCursor);
}

TEST_F(Dialogy, SecondStartWhileRunningShowsTheBusyMessage) {
    pomaly = true;
    ASSERT_TRUE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    EXPECT_FALSE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    EXPECT_EQ(spravy, QStringList{QStringLiteral("Tobrin|Sťahovanie čítaní už prebieha, čakajte prosím.")});
    // Vespers have a lock of their own.
    EXPECT_TRUE(dialogy->aktualizovat_vespery_gui(QDate(2026, 4, 1)));
    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return spravy.size() == 3; }, CAKANIE_MS));
    EXPECT_FALSE(zamky._citania_lock->locked());
    EXPECT_FALSE(zamky._vespery_lock->locked());
}

TEST_F(Dialogy, FailingProbeShowsNoConnectionAndTouchesNothing) {
    online = false;
    ASSERT_TRUE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    ASSERT_TRUE(pockaj([&] { return !spravy.isEmpty(); }, CAKANIE_MS));
    EXPECT_EQ(spravy, QStringList{QStringLiteral("Žiadne internetové pripojenie|Nie ste pripojení na internet.\n\n"
                                                 "Skontrolujte Wi-Fi/kábel a skúste znova.")});
    EXPECT_TRUE(server->poziadavky().empty());
    EXPECT_FALSE(QFile::exists(QDir(priecinok).filePath(QStringLiteral("citania.txt"))));
}

TEST_F(Dialogy, DownloadFailingHalfWayKeepsTheOldFiles) {
    polovica = true;
    QDir().mkpath(priecinok);
    for (const char* meno : {"citania.txt", "vespery.txt"}) {
        QFile f(QDir(priecinok).filePath(QString::fromLatin1(meno)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stará verzia\n");
    }
    ASSERT_TRUE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    ASSERT_TRUE(dialogy->aktualizovat_vespery_gui(QDate(2026, 4, 1)));
    ASSERT_TRUE(pockaj([&] { return spravy.size() == 2; }, 20000));
    const QString vsetky = spravy.join(QLatin1Char('\n'));
    EXPECT_TRUE(vsetky.contains(QStringLiteral("Chyba pri sťahovaní|Nepodarilo sa stiahnuť čítania z 127.0.0.1.")));
    EXPECT_TRUE(vsetky.contains(QStringLiteral("Chyba pri sťahovaní|Nepodarilo sa stiahnuť vešpery z 127.0.0.1.")));
    EXPECT_EQ(citaj(QDir(priecinok).filePath(QStringLiteral("citania.txt"))), QStringLiteral("stará verzia\n"));
    EXPECT_EQ(citaj(QDir(priecinok).filePath(QStringLiteral("vespery.txt"))), QStringLiteral("stará verzia\n"));
    EXPECT_EQ(QDir(priecinok).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left behind
    // The keyboard goes back 30 ms after an error; the second error within them replaces the
    // first one's pending return.
    EXPECT_TRUE(pockaj([&] { return focus >= 1; }, CAKANIE_MS));
}

// A failure with a known reason names it in place of the list of possible causes.
TEST_F(Dialogy, FailureMessageNamesTheRealReason) {
    struct Pripad {
        const char* nazov;
        QDate citania, vespery;     // a date without a page on the server answers 404
        std::optional<int> port;    // the sites somewhere nothing listens
        double celkovo_s;           // the total time limit of a request
        bool pomaly;                // the server holds the answer
        const char* dovod;
    };
    const Pripad pripady[] = {
        {"HTTP 404", QDate(2026, 3, 5), QDate(2026, 3, 5), std::nullopt, 5.0, false, "Dôvod: server vrátil HTTP 404. "},
        {"time limit", QDate(2026, 2, 18), QDate(2026, 4, 1), std::nullopt, 1.0, true,
         "Dôvod: stránka sa sťahovala príliš dlho (časový limit). "},
        {"no connection", QDate(2026, 2, 18), QDate(2026, 4, 1), test::volny_port(), 5.0, false, "Dôvod: sieťová chyba ("},
    };
    QDir().mkpath(priecinok);
    for (const char* meno : {"citania.txt", "vespery.txt"}) {
        QFile f(QDir(priecinok).filePath(QString::fromLatin1(meno)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stará verzia\n");
    }
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazov);
        spravy.clear();
        pomaly = p.pomaly;
        ZavislostiStahovania z = zavislosti();
        if (p.port) z.volby_citania.base_url = QStringLiteral("http://127.0.0.1:%1").arg(*p.port);
        z.volby_citania.timeouty->celkovo_s = p.celkovo_s;
        z.volby_vespery = z.volby_citania;
        DownloadDialogs d(std::move(z));
        ASSERT_TRUE(d.aktualizovat_citania_gui(p.citania));
        ASSERT_TRUE(d.aktualizovat_vespery_gui(p.vespery));
        ASSERT_TRUE(pockaj([&] { return spravy.size() == 2; }, 20000));
        for (const QString& sprava : spravy) {
            EXPECT_TRUE(sprava.startsWith(QStringLiteral("Chyba pri sťahovaní|Nepodarilo sa stiahnuť "))) << sprava.toStdString();
            EXPECT_TRUE(sprava.contains(QString::fromUtf8(p.dovod))) << sprava.toStdString();
            EXPECT_TRUE(sprava.endsWith(QStringLiteral("Pôvodný súbor zostal bez zmeny.\n\nPodrobnosti v logu.")))
                << sprava.toStdString();
            EXPECT_FALSE(sprava.contains(QStringLiteral("Možné príčiny"))) << sprava.toStdString();
        }
        if (p.pomaly) {
            pomaly = false;
            brana.otvor();  // the held answers end; the gate stays open
        }
        EXPECT_EQ(citaj(QDir(priecinok).filePath(QStringLiteral("citania.txt"))), QStringLiteral("stará verzia\n"));
        EXPECT_EQ(citaj(QDir(priecinok).filePath(QStringLiteral("vespery.txt"))), QStringLiteral("stará verzia\n"));
        ASSERT_TRUE(pockaj([&] { return !zamky.nieco_bezi(); }, CAKANIE_MS));
    }
}

TEST_F(Dialogy, PreflightRefusesWithoutASongFolder) {
    priecinok.clear();
    EXPECT_FALSE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    EXPECT_EQ(spravy, QStringList{QStringLiteral("Chyba|Nie je nastavený priečinok pre dáta.")});
    // A folder that cannot be created (a file stands in its way).
    spravy.clear();
    QFile prekazka(tmp.filePath(QStringLiteral("subor")));
    ASSERT_TRUE(prekazka.open(QIODevice::WriteOnly));
    prekazka.close();
    priecinok = tmp.filePath(QStringLiteral("subor/piesne"));
    EXPECT_FALSE(dialogy->aktualizovat_vespery_gui(QDate(2026, 4, 1)));
    EXPECT_EQ(spravy, QStringList{QStringLiteral("Chyba|Nepodarilo sa pripraviť priečinok pre vespery.txt.")});
    EXPECT_FALSE(zamky._vespery_lock->locked());
    EXPECT_TRUE(server->poziadavky().empty());
}

TEST_F(Dialogy, YearDialogChecksTheYearAndAsksFirst) {
    QPointer<YearDialog> d = dialogy->open_zbierku(QStringLiteral("cezrocne-tyzdne"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Stiahnuť refrény žalmov"));
    EXPECT_EQ(d->size(), QSize(420, 265));
    d->rok()->setValue(2025);
    EXPECT_TRUE(d->riadok_pod()->text().startsWith(QStringLiteral("Prepíšu sa súbory 1C1.txt až 34C1.txt (nepárny rok).")));
    d->rok()->setValue(2026);
    EXPECT_TRUE(d->riadok_pod()->text().startsWith(QStringLiteral("Prepíšu sa súbory 1C2.txt až 34C2.txt (párny rok).")));

    d->rok()->setValue(1999);
    QTest::keyClick(d->rok(), Qt::Key_Return);
    EXPECT_EQ(d->chyba()->text(), QStringLiteral("Zadaj platný rok v rozsahu 2000 – 2100."));
    EXPECT_TRUE(otazky.isEmpty());

    d->rok()->setValue(2026);
    odpoved_ano = false;
    d->tlacidlo()->click();
    ASSERT_EQ(otazky.size(), 1);
    EXPECT_TRUE(otazky[0].startsWith(QStringLiteral("Potvrdiť stiahnutie|Naozaj stiahnuť týždne cezročného obdobia pre rok 2026?")));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(zamky._cezrocne_tyzdenne_lock->locked());

    QTest::keyClick(d, Qt::Key_Escape);
    ASSERT_TRUE(pockaj([&] { return d.isNull(); }, CAKANIE_MS));
    EXPECT_TRUE(spravy.isEmpty());
}

// Every text of every dialog is shown whole: no line cut off at the top or bottom.
TEST_F(Dialogy, DialogTextsAreNotCutOff) {
    std::vector<QPointer<QDialog>> dialogy_na_kontrolu{dialogy->open_citanie()};
    dialogy_na_kontrolu[0]->findChild<QLabel*>()->setText(QString());  // keeps the date dialog's error line empty
    for (const ZbierkaRefrenov& z : ZBIERKY_REFRENOV()) dialogy_na_kontrolu.emplace_back(dialogy->open_zbierku(z.kluc));
    for (const QPointer<QDialog>& d : dialogy_na_kontrolu) {
        ASSERT_TRUE(d);
        SCOPED_TRACE(d->windowTitle().toStdString());
        QTest::qWait(1);
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            SCOPED_TRACE(l->text().left(40).toStdString());
            const int potrebna = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            EXPECT_GE(l->height(), potrebna);
            EXPECT_GE(l->width(), l->wordWrap() ? 1 : l->sizeHint().width());
            const QRect v_dialogu(l->mapTo(d.data(), QPoint(0, 0)), l->size());
            EXPECT_TRUE(d->rect().contains(v_dialogu));
        }
        d->close();
    }
}

// The styled arrow buttons of every spin box show their arrows: white while a step is
// possible, grey at the end of the range; a styled button alone stays a blank grey field.
TEST_F(Dialogy, SpinBoxesShowTheirArrows) {
    QPointer<DateDialog> d = dialogy->open_citanie();
    QPointer<YearDialog> r = dialogy->open_zbierku(QStringLiteral("mesacne"));
    ASSERT_TRUE(d && r);
    auto svetle_body = [](QSpinBox* s, int min_jas) {
        const QImage obraz = s->grab().toImage();
        int pocet = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = obraz.width() - 16; x < obraz.width(); ++x)  // the arrow buttons' column
                if (qGray(obraz.pixel(x, y)) >= min_jas) ++pocet;
        return pocet;
    };
    for (QSpinBox* s : {d->den(), d->mesiac(), d->rok(), r->findChild<QSpinBox*>()}) {
        ASSERT_TRUE(s);
        s->setValue(s->minimum() + 1);
        EXPECT_GT(svetle_body(s, 220), 8) << s->value();
    }
    // At the top of the range the up arrow is grey and only the down arrow stays white.
    d->mesiac()->setValue(12);
    const int na_konci = svetle_body(d->mesiac(), 220);
    d->mesiac()->setValue(6);
    EXPECT_LT(na_konci, svetle_body(d->mesiac(), 220));
    EXPECT_GT(na_konci, 0);
    d->close();
    r->close();
}

// The yes/no question belongs to the year dialog but keeps the standard look: dark text on
// a light background, never the dialog's dark background under black text.
TEST_F(Dialogy, QuestionOwnedByAYearDialogKeepsItsLook) {
    QPointer<YearDialog> d = dialogy->open_zbierku(QStringLiteral("mesacne"));
    ASSERT_TRUE(d);
    const QColor tmava(QStringLiteral("#1e1e1e"));
    EXPECT_EQ(d->grab().toImage().pixelColor(3, 3), tmava);
    auto* otazka = new QMessageBox(QMessageBox::Question, QStringLiteral("Potvrdiť stiahnutie"), QStringLiteral("Naozaj?"),
                                   QMessageBox::Yes | QMessageBox::No, d);
    otazka->show();
    const QImage obraz = otazka->grab().toImage();
    EXPECT_NE(obraz.pixelColor(3, 3), tmava);
    EXPECT_NE(otazka->button(QMessageBox::Yes)->grab().toImage().pixelColor(3, 3), QColor(QStringLiteral("#3a3a3a")));
    delete otazka;
    d->close();
}

TEST_F(Dialogy, CollectionRunsWithAHideableProgressWindow) {
    pomala_davka = true;
    QPointer<YearDialog> d = dialogy->open_zbierku(QStringLiteral("mesacne"));
    d->rok()->setValue(2026);
    d->tlacidlo()->click();
    ASSERT_TRUE(pockaj([&] { return d.isNull(); }, CAKANIE_MS));
    ProgressWindow* okno = hlavne->findChild<ProgressWindow*>();
    ASSERT_TRUE(okno);
    QPointer<ProgressWindow> p(okno);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Sťahujem refrény žalmov (1L–12L)"));
    EXPECT_EQ(okno->size(), QSize(430, 196));
    EXPECT_FALSE(okno->isModal());
    ASSERT_TRUE(pockaj([&] { return okno->pocet()->text() == QStringLiteral("1 / 2"); }, CAKANIE_MS));
    EXPECT_EQ(okno->pruh()->maximum(), 2);
    EXPECT_EQ(okno->stav()->text(), QStringLiteral("1L: sťahujem 01.01.2026..."));

    okno->zrusit()->click();
    EXPECT_FALSE(okno->isVisible());
    // Christmas shares the lock: the busy message, and the hidden progress comes back.
    EXPECT_FALSE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("vianocne"), 2026));
    EXPECT_EQ(spravy, QStringList{QStringLiteral("Tobrin|Sťahovanie už prebieha, čakajte prosím.")});
    EXPECT_TRUE(okno->isVisible());
    // Advent has a lock of its own and runs at the same time.
    EXPECT_TRUE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("adventne"), 2026));

    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return spravy.size() == 3; }, CAKANIE_MS));
    EXPECT_TRUE(pockaj([&] { return p.isNull(); }, CAKANIE_MS));
    EXPECT_TRUE(spravy.contains(QStringLiteral(
        "Refrény aktualizované|Refrény žalmov pre rok 2026 boli úspešne stiahnuté.\n\nZdroj: 127.0.0.1\n"
        "Spracovaných dní: 2\nBez refrénu: 0\nSúhrn: 1 súbor uložený, 0 chýb.\nSúbory: 1L.txt až 12L.txt\n"
        "\nPôvodné mesačné súbory neexistovali, záloha nebola potrebná.\n")));
    EXPECT_EQ(obnovy, 2);
    EXPECT_FALSE(zamky._refreny_lock->locked());
    EXPECT_FALSE(zamky._liturgicke_tyzdne_lock->locked());
}

TEST_F(Dialogy, ProgressWindowLeavesTheKeyboardInTheMainWindow) {
    // The operator keeps typing song numbers and stepping stanzas while a batch runs.
    pomala_davka = true;
    hlavne->activateWindow();
    vstup->setFocus();
    ASSERT_TRUE(pockaj([&] { return QApplication::activeWindow() == hlavne.get(); }, CAKANIE_MS));
    auto klavesnica_v_hlavnom_okne = [&] {
        return QApplication::activeWindow() == hlavne.get() && QApplication::focusWidget() == vstup;
    };

    ASSERT_TRUE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("cezrocne-tyzdne"), 2026));
    ProgressWindow* okno = hlavne->findChild<ProgressWindow*>();
    ASSERT_TRUE(okno);
    ASSERT_TRUE(pockaj([&] { return okno->pocet()->text() == QStringLiteral("1 / 2"); }, CAKANIE_MS));
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(klavesnica_v_hlavnom_okne());

    // The operator clicks "Zrušiť" (which activates the progress window) and goes on typing.
    okno->activateWindow();
    ASSERT_TRUE(pockaj([&] { return QApplication::activeWindow() == okno; }, CAKANIE_MS));
    okno->zrusit()->click();
    EXPECT_TRUE(pockaj(klavesnica_v_hlavnom_okne, CAKANIE_MS));

    // A refused second start brings the progress back, still without taking the keyboard.
    EXPECT_FALSE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("cezrocne-tyzdne"), 2026));
    EXPECT_TRUE(okno->isVisible());
    QTest::qWait(20);
    EXPECT_TRUE(klavesnica_v_hlavnom_okne());

    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return !zamky._cezrocne_tyzdenne_lock->locked(); }, CAKANIE_MS));
    EXPECT_TRUE(klavesnica_v_hlavnom_okne());
}

// Closing the application takes the progress windows away at once: a progress window that
// refused to close would keep the event loop, and so the process, running.
TEST_F(Dialogy, ClosingTheApplicationTakesTheProgressWindowsAway) {
    pomala_davka = true;
    ASSERT_TRUE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("mesacne"), 2026));
    ASSERT_TRUE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("cezrocne-tyzdne"), 2026));
    QList<ProgressWindow*> okna = hlavne->findChildren<ProgressWindow*>();
    ASSERT_EQ(okna.size(), 2);
    QPointer<ProgressWindow> prve(okna[0]), druhe(okna[1]);
    ASSERT_TRUE(pockaj([&] { return prve->pocet()->text() == QStringLiteral("1 / 2"); }, CAKANIE_MS));

    // While the main window stands, closing only hides; once it is gone, a close is a close.
    EXPECT_FALSE(druhe->close());
    hlavne->hide();
    druhe->show();
    EXPECT_TRUE(druhe->close());
    hlavne->show();

    dialogy->zastav_davky();
    EXPECT_TRUE(prve.isNull());
    EXPECT_TRUE(druhe.isNull());
    brana.otvor();
    ASSERT_TRUE(pockaj([&] { return !zamky._refreny_lock->locked() && !zamky._cezrocne_tyzdenne_lock->locked(); },
                       CAKANIE_MS));
}

TEST_F(Dialogy, CompletionAfterTheMainWindowIsGoneShowsNothing) {
    pomaly = true;
    ASSERT_TRUE(dialogy->aktualizovat_citania_gui(QDate(2026, 2, 18)));
    pomala_davka = true;
    ASSERT_TRUE(dialogy->aktualizovat_zbierku_gui(QStringLiteral("cezrocne-tyzdne"), 2026));
    ASSERT_TRUE(pockaj([&] { return !server->poziadavky().empty(); }, CAKANIE_MS));
    hlavne.reset();  // the progress window goes with it
    brana.otvor();
    // Each completion frees its lock as its last step, here on the GUI thread: once both locks
    // are free, both completions have run and had their chance to show something.
    ASSERT_TRUE(pockaj([&] { return !zamky._citania_lock->locked() && !zamky._cezrocne_tyzdenne_lock->locked(); },
                       CAKANIE_MS));
    EXPECT_TRUE(spravy.isEmpty());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

}  // namespace
