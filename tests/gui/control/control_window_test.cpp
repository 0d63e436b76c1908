// The control window as the operator meets it: the live preview's fit, the start-up log,
// the song list's keys, the focus after menu choices, the menus' mnemonics and the panels' look.
#include "app/app_fixture.h"

#include "app/live_preview.h"
#include "gui/control/control_view_widgets.h"
#include "gui/control/control_widgets.h"
#include "gui/control/shortcuts.h"
#include "foundation/log.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace tobrin {
namespace {

// An unreadable file gives an empty string, so a check for some text in it fails instead of
// passing unnoticed.
QString precitaj(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

class Okno : public Aplikacia {
protected:
    void pred_spustenim() override {
        // Each line is long enough to wrap in the preview, so the fit has to count wrapped lines
        // and not just the four written ones.
        zapis(tmp.filePath(QStringLiteral("piesne/004.txt")),
              QStringLiteral("Štyri riadky a na každom z nich dosť slov, aby sa zalomili\n"
                             "Druhý riadok tejto strofy je tiež primerane dlhý\n"
                             "Tretí riadok spieva o milosti a pokoji nášho Pána\n"
                             "Štvrtý riadok končí strofu slovom amen\n"));
        // Twice as many lines as song 004, so the height is what limits the font.
        zapis(tmp.filePath(QStringLiteral("piesne/008.txt")),
              QStringLiteral("Prvý riadok dlhej strofy o Božej láske\nDruhý riadok dlhej strofy o nádeji\n"
                             "Tretí riadok dlhej strofy o viere\nŠtvrtý riadok dlhej strofy o pokoji\n"
                             "Piaty riadok dlhej strofy o radosti\nŠiesty riadok dlhej strofy o milosti\n"
                             "Siedmy riadok dlhej strofy o vernosti\nÔsmy riadok, ktorý sa predtým strácal\n"));
        // The phrase repeated twelve times makes one very long paragraph that must wrap, followed
        // by short lines; the panel test needs both kinds of line break from this stanza.
        zapis(tmp.filePath(QStringLiteral("piesne/005.txt")),
              QStringLiteral("Dlhý riadok ") + QStringLiteral("slov, ktoré sa musia zalomiť, ").repeated(12) +
                  QStringLiteral("\nKrátky riadok\nEšte jeden\n\nDruhá strofa\n"));
        // Gives the typed text "10" a song to find by the beginning of its number.
        zapis(tmp.filePath(QStringLiteral("piesne/100.txt")), QStringLiteral("Sto\n\nDruhá sloha\n"));
        // Set in this hook so that the lines logged while the application starts land in the file
        // that the start-up test reads.
        nastav_log_subor(tmp.filePath(QStringLiteral("config/diagnostika.txt")));
    }
    // The base closes the application first, so what it logs on the way still goes to this test's
    // file; only then is the path replaced.
    void TearDown() override {
        Aplikacia::TearDown();
        nastav_log_subor(QString());
    }
};

TEST_F(Okno, StartUpLogsTheDirectoryPeriods) {
    const QString log = precitaj(tmp.filePath(QStringLiteral("config/diagnostika.txt")));
    // The first digit after the colon must be 1 to 9, so a directory that loaded with 0 periods
    // fails the test.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("\\[INFO\\] Direktórium načítané, počet období: [1-9]"))))
        << log.toStdString();
}

TEST_F(Okno, PreviewTextFitsTheAreaTheLabelHas) {
    QLabel* label = v().live_preview_label;
    QFrame* box = v().preview_container;
    for (const char* cislo : {"4", "8"}) {
        pole()->clear();
        napis(QString::fromLatin1(cislo));
        QTest::keyClick(pole(), Qt::Key_Return);
        ASSERT_TRUE(s().is_text_visible);
        QTest::keyClick(pole(), Qt::Key_Plus);
        ASSERT_TRUE(pockaj([&] { return label->text().contains(QStringLiteral("riadok")); })) << cislo;
        QCoreApplication::processEvents();

        // Everything the label shows lies inside the box, within its border and margins.
        const QRect plocha = QRect(QPoint(), plocha_textu_nahladu(box));
        ASSERT_LT(plocha.width(), 350);
        // Measures the text again with the label's own font and the same wrapping, independently
        // of how the preview chose the size. More wrapped lines make the rectangle higher, and a
        // single word wider than the area makes it wider.
        const QRect text = QFontMetrics(label->font())
                               .boundingRect(plocha, Qt::AlignCenter | Qt::TextWordWrap, label->text());
        EXPECT_LE(text.height(), plocha.height()) << cislo << " at " << label->font().pointSize() << " pt";
        EXPECT_LE(text.width(), plocha.width()) << cislo;
        // The computed area and the label's real size can differ, so the text is held against
        // both.
        EXPECT_LE(text.height(), label->contentsRect().height()) << cislo;
        // The label's position is translated into the box's coordinates, because contentsRect is
        // given in those.
        const QRect v_boxe(label->mapTo(box, QPoint()), label->size());
        EXPECT_TRUE(box->contentsRect().contains(v_boxe)) << cislo;
        QTest::keyClick(pole(), Qt::Key_Return);  // projection off
    }
}

TEST_F(Okno, SongListActsOnWhatWasTyped) {
    QComboBox* zoznam = v().song_combobox;
    // "1" must give 001 although 100 also begins with it, while "10" has no exact number and goes
    // to 100. Words are matched without regard to case or diacritics: "styri riadky" finds "Štyri
    // riadky" in 004.
    const struct {
        const char* napisane;
        const char* piesen;
    } pripady[] = {
        {"1", "001"}, {"01", "001"}, {"10", "100"}, {"100", "100"}, {"DUCHU", "015"}, {"styri riadky", "004"},
    };
    for (const auto& p : pripady) {
        zoznam->setFocus();
        zoznam->lineEdit()->clear();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(p.napisane));
        // Checked before Return, because an automatic completion, such as "1" turning into a
        // longer number, would show here.
        EXPECT_EQ(zoznam->currentText(), QString::fromUtf8(p.napisane)) << "the list changed what was typed";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s().nazov_piesne, QString::fromLatin1(p.piesen)) << p.napisane;
    }
}

TEST_F(Okno, ArrowsInTheClosedSongListOpenItAndNeverChoose) {
    napis(QStringLiteral("1"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    QComboBox* zoznam = v().song_combobox;
    // A plain QComboBox changes its current item on these keys even while closed, which here would
    // replace the song being projected.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        zoznam->setFocus();
        QTest::keyClick(QApplication::focusWidget(), k);
        EXPECT_TRUE(zoznam->view()->isVisible()) << k;
        EXPECT_TRUE(s().is_text_visible) << k;
        EXPECT_EQ(s().nazov_piesne, QStringLiteral("001")) << k;
        EXPECT_EQ(zoznam->currentIndex(), 0) << k;
        // Closes the list again so that the next key also meets a closed one.
        zoznam->hidePopup();
    }
    // Inside the open list the arrows move and Enter chooses.
    zoznam->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(zoznam->view()->isVisible());
    // The Down before this only opened the list. From 001 at index 0 these two presses reach index
    // 2, which is 004 in this set of songs; the projection must stay on until Return chooses.
    QTest::keyClick(zoznam->view(), Qt::Key_Down);
    QTest::keyClick(zoznam->view(), Qt::Key_Down);
    EXPECT_TRUE(s().is_text_visible);
    QTest::keyClick(zoznam->view(), Qt::Key_Return);
    EXPECT_TRUE(pockaj([&] { return s().nazov_piesne == QStringLiteral("004"); })) << s().nazov_piesne.toStdString();
    EXPECT_FALSE(s().is_text_visible);
}

TEST_F(Okno, FocusReturnsToTheSongNumberAfterAMenuChoice) {
    app->zrusit_startovacie_akcie();  // their focus move would hide a missing one
    const struct {
        OptionMenu* menu;
        const char* polozka;
    } volby[] = {{v().filter_menu, "Adventné"}, {v().subor_menu, "1AD"}};
    // The loop variable hides the fixture's v(), so the view cannot be reached by that name inside
    // the body. The file 1AD comes last because the check after the loop expects it to be the
    // current song.
    for (const auto& v : volby) {
        app->okna().master->setFocus(Qt::MouseFocusReason);  // where a click on the menu button leaves it
        // Proves that the focus really starts elsewhere; otherwise the wait below would pass
        // without any focus move.
        ASSERT_NE(QApplication::focusWidget(), pole());
        v.menu->vyber(QString::fromUtf8(v.polozka));
        EXPECT_TRUE(pockaj([&] { return QApplication::focusWidget() == pole(); })) << v.polozka;
    }
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("1AD"));
    // The field must hold exactly what is typed now, with nothing left in front of it from the
    // choice just made.
    QTest::keyClicks(pole(), QStringLiteral("15"));
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));
}

TEST_F(Okno, FilterButtonShowsEveryEntryWhole) {
    OptionMenu* filter = v().filter_menu;
    for (const QString& f : filter->polozky()) {
        // Choosing an entry changes the button's text, and the events processed next let the
        // layout give it a new width before it is measured.
        filter->vyber(f);
        QCoreApplication::processEvents();
        EXPECT_GE(filter->width(), filter->sizeHint().width()) << f.toStdString();
        EXPECT_TRUE(app->okna().master->rect().contains(QRect(filter->mapTo(app->okna().master, QPoint()), filter->size())));
    }
}

// The underlined letter of a menu text, as Alt+letter or the bare letter in an open menu.
Qt::Key mnemonika(const QString& text) {
    // For "&Pomoc" the sequence is Alt+P, and key() drops the modifier and leaves P. A text
    // without an underlined letter gives an empty sequence, hence Key_unknown.
    const QKeySequence k = QKeySequence::mnemonic(text);
    return k.isEmpty() ? Qt::Key_unknown : k[0].key();
}

// Letters must be unique within one menu only: every call has its own set, so a submenu may reuse
// a letter of its parent. The path grows with each level and serves only to name the entry in a
// failure.
void skontroluj_menu(const QMenu* menu, const QString& cesta) {
    QSet<int> pouzite;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const Qt::Key k = mnemonika(a->text());
        const std::string kde = (cesta + QStringLiteral(" › ") + a->text()).toStdString();
        EXPECT_NE(k, Qt::Key_unknown) << kde << " has no underlined letter";
        EXPECT_FALSE(pouzite.contains(k)) << kde << " repeats a letter of its menu";
        pouzite.insert(k);
        for (Qt::Key p : KLAVESY_OVLADANIA_PROJEKCIE) EXPECT_NE(k, p) << kde << " takes a projection key";
        if (a->menu()) skontroluj_menu(a->menu(), cesta + QStringLiteral(" › ") + a->text());
    }
}

TEST_F(Okno, EveryToolbarItemAndMenuEntryHasItsOwnLetter) {
    QStringList tlacidla;
    QSet<int> pouzite;
    for (QPushButton* b : app->okna().master->findChildren<QPushButton*>()) {
        // These are push buttons too, but their text is the chosen entry, so they have no fixed
        // letter to check.
        if (qobject_cast<OptionMenu*>(b)) continue;
        tlacidla << b->text();
        const Qt::Key k = mnemonika(b->text());
        EXPECT_FALSE(pouzite.contains(k)) << b->text().toStdString();
        pouzite.insert(k);
        for (Qt::Key p : KLAVESY_OVLADANIA_PROJEKCIE) EXPECT_NE(k, p) << b->text().toStdString();
        if (b->menu()) skontroluj_menu(b->menu(), b->text());
    }
    // Compares the exact texts and their order, so adding, renaming or moving a toolbar button
    // means changing this list as well.
    EXPECT_EQ(tlacidla, (QStringList{QStringLiteral("&Nastavenia"), QStringLiteral("&Liturgické nástroje"),
                                     QStringLiteral("&Pomoc")}));
}

TEST_F(Okno, AltLThenDOpensTheDirectoryFromTheKeyboard) {
    app->zrusit_startovacie_akcie();
    QString otvorene;
    // The menu runs its own loop; the letter is typed into it once it is up.
    QTimer::singleShot(50, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        // With no popup open the string stays null and the comparison after the key press fails,
        // so a menu that never appeared is reported there.
        if (!menu) return;
        otvorene = qobject_cast<QMenu*>(menu) ? QStringLiteral("menu") : QString();
        QTest::keyClick(menu, Qt::Key_D);
    });
    // Returns only after the menu's loop has ended, which is why the timer must be started first.
    QTest::keyClick(pole(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(otvorene, QStringLiteral("menu"));
    ASSERT_TRUE(pockaj([&] { return !app->okna().direktorium_window.isNull(); }));
    EXPECT_TRUE(app->okna().direktorium_window->isVisible());
    app->okna().direktorium_window->close();
}

// One line as laid out on screen, so a wrapped paragraph gives several. prvy_v_bloku is true for
// the first line of a paragraph and false for its continuations; sirka is the width the layout
// allows the line, not the length of its text.
struct Riadok {
    qreal y, vyska;
    bool prvy_v_bloku;
    qreal sirka;
};

// Every shown line of a text view, top to bottom, in document coordinates.
std::vector<Riadok> riadky(const QTextEdit* view) {
    std::vector<Riadok> r;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        for (int i = 0; i < l->lineCount(); ++i)
            r.push_back({l->position().y() + l->lineAt(i).y(), l->lineAt(i).height(), i == 0, l->lineAt(i).width()});
    }
    return r;
}

TEST_F(Okno, StanzaPanelAndFileViewKeepTheirMarginsAndLineSpacing) {
    napis(QStringLiteral("5"));
    QTest::keyClick(pole(), Qt::Key_Plus);
    QCoreApplication::processEvents();
    // medzi_zalomenymi is the gap between the wrapped lines of one paragraph, medzi_riadkami the
    // gap before a new paragraph. The two panels differ in the first: 2 in the stanza panel, 0 in
    // the file view.
    const struct {
        QTextEdit* view;
        int okraj_x, okraj_y, medzi_zalomenymi, medzi_riadkami;
    } panely[] = {
        {v().strofa_label, 20, 10, 2, 2},
        {v().obsah_suboru_text, 15, 10, 0, 2},
    };
    for (const auto& p : panely) {
        const std::string meno = p.view->objectName().toStdString();
        // The cursor at the start of the document shows where the first line begins in the
        // viewport, so its top equals the upper margin.
        const QRect prvy = p.view->cursorRect(QTextCursor(p.view->document()));
        EXPECT_EQ(prvy.top(), p.okraj_y) << meno;
        const std::vector<Riadok> r = riadky(p.view);
        ASSERT_GE(r.size(), 4u) << meno;
        bool zalomene = false;
        for (size_t i = 1; i < r.size(); ++i) {
            // The gap runs from the bottom of the previous line to the top of this one: a line at
            // 10 with height 20, followed by one at 32, gives 32 - (10 + 20) = 2.
            const qreal medzera = r[i].y - (r[i - 1].y + r[i - 1].vyska);
            EXPECT_EQ(medzera, r[i].prvy_v_bloku ? p.medzi_riadkami : p.medzi_zalomenymi) << meno << " line " << i;
            zalomene = zalomene || !r[i].prvy_v_bloku;
        }
        // The lines wrap within the side margins.
        EXPECT_EQ(r[0].sirka, p.view->viewport()->width() - 2 * p.okraj_x) << meno;
        // Without a wrapped line the gap inside a paragraph would never have been compared.
        EXPECT_TRUE(zalomene) << meno << ": the long line should wrap";
    }
    EXPECT_EQ(v().obsah_suboru_text->cursorRect(QTextCursor(v().obsah_suboru_text->document())).left(), 15);
}

}  // namespace
}  // namespace tobrin

namespace tobrin {
namespace {

TEST_F(Okno, TheHeaderNeverCoversTheSongListOrTheToolbar) {
    // In the smallest window the song's header once lay over "Zoznam piesní" and the buttons.
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    QLabel* hlavicka = v().nazov_label;
    ASSERT_TRUE(hlavicka);
    // Kept from before the resizing as the full name against which the tooltip and the final text
    // are compared.
    const QString plny = hlavicka->text();
    ASSERT_FALSE(plny.isEmpty());
    // The small window must come first: the check after the loop relies on the wide one being the
    // last size set.
    for (const QSize velkost : {QSize(928, 569), QSize(1536, 900)}) {
        SCOPED_TRACE(velkost.width());
        okno->resize(velkost);
        QCoreApplication::processEvents();
        // Called after the events, so that the floating widgets are placed against a layout that
        // already has the new size.
        app->view().umiestnit_plavajuce();
        // The widgets have different parents, so their rectangles are comparable only after
        // mapping to the window's coordinates.
        const auto v_okne = [&](QWidget* w) { return QRect(w->mapTo(okno, QPoint(0, 0)), w->size()); };
        const QRect h = v_okne(hlavicka);
        EXPECT_FALSE(h.intersects(v_okne(v().song_combobox)));
        EXPECT_FALSE(h.intersects(v_okne(v().indikator_ziarovka)));
        EXPECT_EQ(hlavicka->toolTip(), plny);  // a shortened header still tells the whole name
        // The hint under the song number keeps every line; the stanza panel has its 250 pixels
        // wherever the window allows them.
        QLabel* napoveda = v().manual_entry_hint;
        // heightForWidth is the height the wrapped hint needs at its present width; anything less
        // would cut off lines.
        EXPECT_GE(napoveda->height(), napoveda->heightForWidth(napoveda->width()));
        // Applies to the 1536 by 900 round only; at a height of 569 the panel may be lower.
        if (velkost.height() >= 900) { EXPECT_EQ(v().strofa_label->parentWidget()->height(), 250); }
    }
    EXPECT_EQ(hlavicka->text(), plny);  // the wide window shows it whole again
}

}  // namespace
}  // namespace tobrin
