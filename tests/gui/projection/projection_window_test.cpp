// The projection window on injected monitor lists: placement, following a vanished monitor,
// fitting with its floor, the fade that same text does not restart, and mark removal.
#include "gui/projection/projection_label.h"
#include "gui/projection/projection_window.h"
#include "projection/text_measure.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <memory>

namespace tobrin {
namespace {

const Monitor HLAVNY{0, 0, 1920, 1080, true};
const Monitor PROJEKTOR{1920, 0, 1280, 720, false};

struct Okno {
    std::vector<Monitor> monitory;
    bool bez_zoznamu = false;
    std::unique_ptr<ProjectionWindow> pw;

    explicit Okno(std::vector<Monitor> m, int index = 0, bool bez = false) : monitory(std::move(m)), bez_zoznamu(bez) {
        MoznostiProjekcie moznosti;
        moznosti.target_text_color = QStringLiteral("#80ff00");
        moznosti.preferred_monitor_index = index;
        pw = std::make_unique<ProjectionWindow>(
            nullptr, moznosti,
            [this]() -> std::optional<std::vector<Monitor>> {
                if (bez_zoznamu) return std::nullopt;
                return monitory;
            });
    }
};

// Changes one option of the window's set.
template <typename F>
void zmen(ProjectionWindow& pw, F zmena) {
    MoznostiProjekcie m = pw.moznosti();
    zmena(m);
    pw.nastav_moznosti(m);
}

// The monitor move is a zero-delay call: the tests wait for it.
using test::pockaj;

TEST(ProjectionWindowMonitor, CoversTheChosenMonitor) {
    struct Pripad {
        const char* nazov;
        std::vector<Monitor> monitory;
        int index;
        QRect ocakavane;
    };
    const Pripad pripady[] = {
        {"one monitor", {HLAVNY}, 0, QRect(0, 0, 1920, 1080)},
        {"two monitors, default index", {HLAVNY, PROJEKTOR}, 0, QRect(0, 0, 1920, 1080)},
        {"two monitors, index 1", {HLAVNY, PROJEKTOR}, 1, QRect(1920, 0, 1280, 720)},
        {"index 5 of two", {HLAVNY, PROJEKTOR}, 5, QRect(1920, 0, 1280, 720)},
        {"tiny monitor grows to 200", {Monitor{0, 0, 150, 100, std::nullopt}}, 0, QRect(0, 0, 200, 200)},
    };
    for (const auto& p : pripady) {
        Okno o(p.monitory, p.index);
        EXPECT_EQ(o.pw->geometry(), p.ocakavane) << p.nazov;
        EXPECT_TRUE(o.pw->windowFlags() & Qt::FramelessWindowHint) << p.nazov;
    }
}

TEST(ProjectionWindowMonitor, WithoutMonitorListGoesFullScreen) {
    Okno o({}, 0, true);
    EXPECT_TRUE(o.pw->isFullScreen());
    EXPECT_FALSE(o.pw->aktualny_monitor().has_value());
}

TEST(ProjectionWindowMonitor, VanishedMonitorMovesToTheRemainingOne) {
    Okno o({HLAVNY, PROJEKTOR}, 1);
    ASSERT_EQ(o.pw->geometry(), QRect(1920, 0, 1280, 720));
    o.pw->update_text(QStringLiteral("Sláva Otcu"));
    const int na_projektore = o.pw->posledna_velkost();

    // The projector is unplugged mid-service.
    o.monitory = {HLAVNY};
    emit qGuiApp->screenRemoved(QGuiApplication::primaryScreen());
    EXPECT_TRUE(pockaj([&] { return o.pw->geometry() == QRect(0, 0, 1920, 1080); }));
    EXPECT_EQ(o.pw->current_text_content, QStringLiteral("Sláva Otcu"));

    // Plugged back: the preferred monitor is there again.
    o.monitory = {HLAVNY, PROJEKTOR};
    emit qGuiApp->screenAdded(QGuiApplication::primaryScreen());
    EXPECT_TRUE(pockaj([&] { return o.pw->geometry() == QRect(1920, 0, 1280, 720); }));
    EXPECT_EQ(o.pw->posledna_velkost(), na_projektore);
}

TEST(ProjectionWindowFit, LargestFittingSizeWithFloorOfTen) {
    Okno o({HLAVNY});
    o.pw->update_text(QStringLiteral("1"));
    EXPECT_EQ(o.pw->posledna_velkost(), 75);  // a number fits at the base size

    QString dlhy;
    for (int i = 0; i < 4000; ++i) dlhy += QStringLiteral("Aleluja ");
    o.pw->update_text(dlhy);
    EXPECT_EQ(o.pw->posledna_velkost(), 10);  // never below 10, even when 10 does not fit

    QStringList strofa;
    for (int i = 0; i < 12; ++i) strofa << QStringLiteral("Pane, zmiluj sa nad nami, Kriste, zmiluj sa");
    o.pw->update_text(strofa.join(QLatin1Char('\n')));
    EXPECT_GT(o.pw->posledna_velkost(), 10);
    EXPECT_LT(o.pw->posledna_velkost(), 75);
    EXPECT_EQ(o.pw->text_label->wraplength(), 1804);
}

TEST(ProjectionWindowFade, SameTextKeepsItsFadeNewTextRestarts) {
    Okno o({HLAVNY});
    ProjectionLabel* l = o.pw->text_label;
    const QColor pozadie(BACKGROUND_COLOR);

    o.pw->update_text(QStringLiteral("Prvá strofa"));
    EXPECT_EQ(l->textColor(), pozadie);  // step 0 is the background itself
    EXPECT_TRUE(o.pw->fade_bezi(l));

    o.pw->_animate_fade_in(l, 10);  // half way
    const QColor polovica = l->textColor();
    ASSERT_NE(polovica, pozadie);

    o.pw->update_text(QStringLiteral("Prvá strofa"));
    EXPECT_EQ(l->textColor(), polovica);  // not restarted

    o.pw->update_text(QStringLiteral("Druhá strofa"));
    EXPECT_EQ(l->textColor(), pozadie);  // restarted from the background

    o.pw->_animate_fade_in(l, 19);
    EXPECT_EQ(l->textColor(), QColor(QStringLiteral("#80ff00")));
    EXPECT_FALSE(o.pw->fade_bezi(l));
}

// Text in the background colour is skipped, not drawn: the frame must look exactly like the
// empty label, and the first step of any other colour must show the text.
TEST(ProjectionWindowFade, TextInTheBackgroundColourLooksLikeNoText) {
    ProjectionLabel l;
    l.resize(400, 200);
    QFont f = l.textFont();
    f.setPixelSize(120);  // large type: drawn as paths
    l.setTextFont(f);
    const QImage prazdny = l.grab().toImage();
    l.setText(QStringLiteral("Ag"));
    l.setTextColor(l.background());
    EXPECT_EQ(l.grab().toImage(), prazdny);
    l.setTextColor(QColor(l.background().red() + 1, l.background().green(), l.background().blue()));
    EXPECT_NE(l.grab().toImage(), prazdny);
}

// A new stanza reaches the screen in update_text itself: the old text is gone before the
// event loop runs again (the control window repaints its panels in that pass).
TEST(ProjectionWindowFade, NewTextIsPaintedBeforeTheEventLoopRuns) {
    Okno o({HLAVNY});
    o.pw->show();
    o.pw->update_text(QStringLiteral("Prvá strofa"));
    o.pw->_animate_fade_in(o.pw->text_label, 19);
    ASSERT_TRUE(pockaj([&] { return !o.pw->fade_bezi(o.pw->text_label); }));
    QCoreApplication::processEvents();
    int kreslenia = 0;
    struct Pocitadlo : QObject {
        int* n;
        explicit Pocitadlo(int* pocet) : n(pocet) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } pocitadlo(&kreslenia);
    o.pw->text_label->installEventFilter(&pocitadlo);
    o.pw->update_text(QStringLiteral("Druhá strofa"));
    EXPECT_GE(kreslenia, 1);
    o.pw->text_label->removeEventFilter(&pocitadlo);
}

TEST(ProjectionWindowFade, OffPresetShowsAtOnceBadColourEndsWhite) {
    Okno o({HLAVNY});
    zmen(*o.pw, [](MoznostiProjekcie& m) { m.fade_speed = QStringLiteral("vypnuté"); });
    o.pw->update_text(QStringLiteral("Hneď"));
    EXPECT_EQ(o.pw->text_label->textColor(), QColor(QStringLiteral("#80ff00")));
    EXPECT_FALSE(o.pw->fade_bezi(o.pw->text_label));

    zmen(*o.pw, [](MoznostiProjekcie& m) { m.target_text_color = QStringLiteral("nie-je-farba"); });
    o.pw->update_text(QStringLiteral("Biela"));
    EXPECT_EQ(o.pw->text_label->textColor(), QColor(Qt::white));
}

TEST(ProjectionWindowText, MarksRemovedOnlyInTheProjection) {
    struct Pripad {
        bool specialne, chory;
        const char* vstup;
        const char* zobrazene;
    };
    const Pripad pripady[] = {
        {false, true, "Pane_·\nzmiluj sa", "Pane\nzmiluj sa"},
        {true, true, "Pane_·", "Pane_·"},
        {true, false, "[L] Chváľ, duša moja\n[P]  Pána", "Chváľ, duša moja\nPána"},
        {true, true, "[L] Chváľ", "[L] Chváľ"},
    };
    for (const auto& p : pripady) {
        Okno o({HLAVNY});
        zmen(*o.pw, [&p](MoznostiProjekcie& m) {
            m.zobrazovat_specialne_znaky = p.specialne;
            m.zobrazovat_znaky_chorov = p.chory;
        });
        o.pw->update_text(QString::fromUtf8(p.vstup));
        EXPECT_EQ(o.pw->raw_text_content, QString::fromUtf8(p.vstup));
        EXPECT_EQ(o.pw->current_text_content, QString::fromUtf8(p.zobrazene)) << p.vstup;
        EXPECT_EQ(o.pw->text_label->text(), QString::fromUtf8(p.zobrazene)) << p.vstup;
    }
}

TEST(ProjectionWindowTitle, ShowsNameAndFadesAgainAfterColourChange) {
    Okno o({HLAVNY});
    o.pw->update_title(QStringLiteral("15"));
    EXPECT_EQ(o.pw->title_label->text(), QStringLiteral("15"));
    EXPECT_TRUE(o.pw->fade_bezi(o.pw->title_label));
    o.pw->_animate_fade_in(o.pw->title_label, 19);
    o.pw->update_title(QStringLiteral("15"));
    EXPECT_FALSE(o.pw->fade_bezi(o.pw->title_label));  // same title, same colour: nothing
    zmen(*o.pw, [](MoznostiProjekcie& m) { m.target_text_color = QStringLiteral("#ffcc33"); });
    o.pw->update_title(QStringLiteral("15"));
    EXPECT_TRUE(o.pw->fade_bezi(o.pw->title_label));
    o.pw->update_title(QString());
    EXPECT_TRUE(o.pw->title_label->text().isEmpty());
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

TEST(ProjectionWindowFit, NoBottomReserveCutsTheText) {
    // 200 px on a 1280x720 projector once cut the first line under the song number and half of
    // the last one. Every allowed reserve keeps the whole stanza inside the text area.
    QStringList strofa;
    for (int i = 0; i < 8; ++i) strofa << QStringLiteral("Ty si svetlo v našej tme, Ty si chlieb, čo živí nás");
    const QString text = strofa.join(QLatin1Char('\n'));
    for (const Monitor& m : {PROJEKTOR, HLAVNY}) {
        for (int rezerva : {0, 100, 200, 300, 400}) {
            SCOPED_TRACE(QStringLiteral("%1x%2, %3 px").arg(m.width).arg(m.height).arg(rezerva).toStdString());
            Okno o({m});
            o.pw->update_title(QStringLiteral("254"));
            o.pw->update_text(QStringLiteral("x"));
            zmen(*o.pw, [&](MoznostiProjekcie& mo) { mo.bottom_margin = rezerva; });
            o.pw->update_text(text);
            const QRect plocha = o.pw->text_label->geometry();
            EXPECT_GE(plocha.top(), o.pw->title_label->geometry().bottom());
            EXPECT_LE(plocha.bottom(), m.height - rezerva);
            QFont f = o.pw->text_label->textFont();
            EXPECT_LE(estimate_text_height(text, f, o.pw->text_label->wraplength()), plocha.height())
                << "font " << o.pw->posledna_velkost();
        }
    }
}

// The lowest row of the window where anything but the background is painted.
int najnizsi_namalovany_riadok(const QImage& obraz, QRgb pozadie) {
    const QImage obr = obraz.convertToFormat(QImage::Format_RGB32);
    for (int y = obr.height() - 1; y >= 0; --y) {
        const auto* riadok = reinterpret_cast<const QRgb*>(obr.constScanLine(y));
        for (int x = 0; x < obr.width(); ++x)
            if ((riadok[x] & 0xffffff) != (pozadie & 0xffffff)) return y;
    }
    return -1;
}

// The first and the last row where anything but the background is painted.
std::pair<int, int> namalovane_riadky(const QImage& obr, QRgb pozadie) {
    const QImage otoceny = obr.mirrored(false, true);
    const int dole = najnizsi_namalovany_riadok(obr, pozadie);
    const int hore = obr.height() - 1 - najnizsi_namalovany_riadok(otoceny, pozadie);
    return {hore, dole};
}

TEST(ProjectionWindowFit, TheLastLineIsPaintedWholeAboveTheReserve) {
    // Tails of p, j, y and the end mark "_" were cut at the bottom reserve's edge: the fit must
    // leave room for the whole last line, read back here from what is really painted.
    const QString posledny = QStringLiteral("piaty riadok: pýtaj sa, gýč, jej rýpy, pľuj. _");
    const QStringList strofy = {
        QStringLiteral("prvý riadok piesne\ndruhý riadok: gýč\ntretí riadok\nštvrtý riadok: jej\n") + posledny,
        QStringLiteral("Ty si svetlo v našej tme, Ty si chlieb, čo živí nás, pýtaj sa, gýč, jej rýpy, "
                       "pľuj, Ty si svetlo v našej tme, Ty si chlieb, čo živí nás. ") + posledny,
        QStringLiteral("gýč jej _"),
    };
    const QColor pozadie(QStringLiteral("#1e1e1e"));
    for (const Monitor& m : {PROJEKTOR, HLAVNY}) {
        for (int rezerva : {0, 40, 200, 400}) {
            for (double pomer : {0.0, 0.2}) {
                for (const QString& strofa : strofy) {
                    SCOPED_TRACE(QStringLiteral("%1x%2, %3 px, %4, %5")
                                     .arg(m.width).arg(m.height).arg(rezerva).arg(pomer).arg(strofa.left(20))
                                     .toStdString());
                    Okno o({m});
                    zmen(*o.pw, [&](MoznostiProjekcie& mo) {
                        mo.bottom_margin = rezerva;
                        mo.reserved_vertical_ratio = pomer;
                        mo.fade_speed = QStringLiteral("vypnuté");
                        mo.font_size = 200;
                    });
                    ASSERT_TRUE(pockaj([&] { return o.pw->size() == QSize(m.width, m.height); }));
                    o.pw->update_title(QStringLiteral("254"));
                    o.pw->update_text(strofa);
                    const QImage obr = o.pw->grab().toImage();
                    ASSERT_EQ(obr.height(), m.height);
                    const int najnizsi = najnizsi_namalovany_riadok(obr, pozadie.rgb());
                    ASSERT_GE(najnizsi, 0) << "nothing painted";
                    EXPECT_LT(najnizsi, m.height - rezerva) << "font " << o.pw->posledna_velkost();
                    // Nothing is cut at the text area's edges: the same text painted where it has
                    // room to spare covers exactly as many rows.
                    ProjectionLabel* l = o.pw->text_label;
                    ProjectionLabel volny;
                    volny.setBackground(pozadie);
                    volny.setTextColor(l->textColor());
                    volny.setTextFont(l->textFont());
                    volny.setWraplength(l->wraplength());
                    volny.setText(l->text());
                    volny.resize(l->width(), l->height() + 2000);
                    const auto [hore, dole] = namalovane_riadky(l->grab().toImage(), pozadie.rgb());
                    const auto [vhore, vdole] = namalovane_riadky(volny.grab().toImage(), pozadie.rgb());
                    EXPECT_EQ(dole - hore, vdole - vhore) << "font " << o.pw->posledna_velkost();
                }
            }
        }
    }
}

TEST(ProjectionWindowText, TheStanzaEndMarkStaysWithItsWord) {
    // A lone "_" once wrapped onto a line of its own on the projector.
    Okno o({PROJEKTOR});
    zmen(*o.pw, [](MoznostiProjekcie& m) { m.zobrazovat_specialne_znaky = true; });
    o.pw->update_text(QStringLiteral("Ty si svetlo v našej tme,\na daj nám svoj pokoj. _"));
    EXPECT_TRUE(o.pw->current_text_content.endsWith(QStringLiteral("pokoj.\u00A0_")))
        << o.pw->current_text_content.toStdString();
    // The measure keeps it there too: the mark adds no line.
    QFont f = o.pw->text_label->textFont();
    EXPECT_EQ(estimate_text_height(QStringLiteral("slovo\u00A0_"), f, f.pointSize() * 3),
              estimate_text_height(QStringLiteral("slovo"), f, f.pointSize() * 3));
}

TEST(ProjectionWindowFit, ANewReserveRefitsTheTextShown) {
    Okno o({PROJEKTOR});
    QStringList strofa;
    for (int i = 0; i < 6; ++i) strofa << QStringLiteral("Pane, zmiluj sa nad nami");
    o.pw->update_text(strofa.join(QLatin1Char('\n')));
    const int predtym = o.pw->posledna_velkost();
    zmen(*o.pw, [](MoznostiProjekcie& m) { m.bottom_margin = 400; });
    EXPECT_LT(o.pw->posledna_velkost(), predtym);
    EXPECT_EQ(o.pw->text_label->geometry().bottom(), 720 - 400 - 1);
}

}  // namespace
}  // namespace tobrin
