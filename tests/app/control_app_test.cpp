// The operator's loop on the real controller: keys in the song-number field and elsewhere,
// the Enter toggle, Backspace, "c", the auto-load, the filter and song list, Escape.
#include "app_fixture.h"
#include "app/control_app.h"
#include "app/control_window.h"
#include "app/main_window.h"
#include "app/main_window_widgets.h"
#include "app/song_files_controller.h"
#include "foundation/paths.h"
#include "projection/projection_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <memory>

namespace tobrin {

namespace {

// Song 001 has three stanzas behind the number at index 0, so 3 is the highest index the keys can
// reach.
TEST_F(Aplikacia, StanzaKeysInTheSongNumberFieldMoveWithoutTyping) {
    napis(QStringLiteral("1"));
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        int index;
    } kroky[] = {
        {Qt::Key_Plus, Qt::NoModifier, 1},     {Qt::Key_Equal, Qt::NoModifier, 2},
        {Qt::Key_Plus, Qt::KeypadModifier, 3}, {Qt::Key_Plus, Qt::NoModifier, 3},  // no wrap-around
        {Qt::Key_Minus, Qt::NoModifier, 2},    {Qt::Key_Left, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::NoModifier, 2},    {Qt::Key_Minus, Qt::KeypadModifier, 1},
    };
    for (const auto& k : kroky) {
        QTest::keyClick(pole(), k.key, k.mod);
        EXPECT_EQ(s().aktualny_index_strofa, k.index) << k.key;
        EXPECT_EQ(pole()->text(), QStringLiteral("1"));
        // Left and Right are ordinary cursor keys in a line edit, so an unchanged cursor shows
        // that they were used up for the stanza step.
        EXPECT_EQ(pole()->cursorPosition(), 1);
    }
    EXPECT_EQ(v().nazov_label->text(), QStringLiteral("1 — 1/3"));
}

// Here the kind of widget decides. A line edit and a spin box in another window keep Plus and
// Minus for themselves, while a button, which has no use for them, lets them step the song.
TEST_F(Aplikacia, StanzaKeysLeaveEditableWidgetsOfOtherWindowsAlone) {
    napis(QStringLiteral("1"));
    QWidget nastavenia;  // stands in for a settings window
    auto* l = new QVBoxLayout(&nastavenia);
    auto* text = new QLineEdit(&nastavenia);
    auto* spin = new QSpinBox(&nastavenia);
    auto* tlacidlo = new QPushButton(QStringLiteral("OK"), &nastavenia);
    l->addWidget(text);
    l->addWidget(spin);
    l->addWidget(tlacidlo);
    nastavenia.show();

    QTest::keyClick(text, Qt::Key_Plus);
    // The line edit has to receive the character as well; an unchanged index alone would also hold
    // if the key were swallowed.
    EXPECT_EQ(text->text(), QStringLiteral("+"));
    EXPECT_EQ(s().aktualny_index_strofa, 0);
    QTest::keyClick(spin, Qt::Key_Minus);
    EXPECT_EQ(s().aktualny_index_strofa, 0);

    // Plus on the button goes from 0 to 1 and Minus back to 0, so both directions work from
    // outside the control window.
    QTest::keyClick(tlacidlo, Qt::Key_Plus);
    EXPECT_EQ(s().aktualny_index_strofa, 1);
    QTest::keyClick(tlacidlo, Qt::Key_Minus);
    EXPECT_EQ(s().aktualny_index_strofa, 0);
}

// The index is kept apart from the visible state, so hiding at stanza 2 and pressing Enter again
// brings back "Druhá" and not the number.
TEST_F(Aplikacia, EnterTogglesAndShowsTheSameStanzaAgain) {
    napis(QStringLiteral("1"));
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    EXPECT_FALSE(s().is_text_visible);

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("1"));  // stanza 0: the number
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x00, 0xcc, 0x00));

    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Druhá"));
    EXPECT_EQ(pw()->current_title_text, QStringLiteral("1"));

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    // Hiding empties both the text and the title in the projection window; the song itself stays
    // loaded.
    EXPECT_TRUE(pw()->current_text_content.isEmpty());
    EXPECT_TRUE(pw()->current_title_text.isEmpty());
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(s().aktualny_index_strofa, 2);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Druhá"));
    EXPECT_TRUE(dialogy.isEmpty());

    // A reload while the first stanza, at the very start of the file, is highlighted marks
    // only that stanza again.
    QTest::keyClick(pole(), Qt::Key_Minus);
    // Hides and shows once more at index 1, so the highlight is applied again over a text that
    // already has one.
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_EQ(s().aktualny_index_strofa, 1);
    const QString obsah = v().obsah_suboru_text->toPlainText();
    QTextCursor c(v().obsah_suboru_text->document());
    for (const QString& strofa : {QStringLiteral("Prvá"), QStringLiteral("Druhá"), QStringLiteral("Tretia")}) {
        // The position is one past the first letter because a cursor reports the format of the
        // character before it.
        c.setPosition(obsah.indexOf(strofa) + 1);
        EXPECT_EQ(c.charFormat().hasProperty(QTextFormat::BackgroundBrush), strofa == QStringLiteral("Prvá"))
            << strofa.toStdString();
    }
}

TEST_F(Aplikacia, MarksStayInTheControlWindowWhenTheProjectionDropsThem) {
    MoznostiProjekcie m = pw()->moznosti();
    // Only the projection gets this option. The stanza label and the file view are filled with the
    // marks still in place.
    m.zobrazovat_specialne_znaky = false;
    pw()->nastav_moznosti(m);
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Svätý"));
    EXPECT_TRUE(v().strofa_label->toPlainText().contains(QStringLiteral("_·")));
    EXPECT_TRUE(v().obsah_suboru_text->toPlainText().contains(QStringLiteral("_·")));
}

// Covers the two inputs that lead to no song: an empty field is ignored silently, an unknown
// number is answered with one dialog.
TEST_F(Aplikacia, EnterWithUnknownOrEmptyInput) {
    // Empty field, file menu idle: nothing is projected.
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));

    QTest::keyClicks(pole(), QStringLiteral("999"));
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_TRUE(dialogy.first().startsWith(QStringLiteral("Tobrin: Nenájdené|")));
}

TEST_F(Aplikacia, Utf16SongIsReadAndAnUndecodableFileIsNamedAndNeverProjected) {
    const QString piesne = s().nastavenia.song_folder;
    {
        QFile f(piesne + QStringLiteral("/002.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("Ďakujeme\r\n\r\nSláva\r\n");
        f.write("\xFF\xFE", 2);
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);  // little-endian host
    }
    {
        QFile f(piesne + QStringLiteral("/003.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An explicit length keeps the zero bytes in the data, which would otherwise end the
        // string early.
        f.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    }
    napis(QStringLiteral("2"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Ďakujeme"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_FALSE(s().is_text_visible);
    EXPECT_TRUE(dialogy.isEmpty());

    // The field still holds 2, and the next digit would be appended to it.
    pole()->clear();
    napis(QStringLiteral("3"));
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(pw()->current_text_content.isEmpty());
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));
    // Guards the loop, which would accept an empty list.
    ASSERT_FALSE(dialogy.isEmpty());
    for (const QString& d : dialogy)
        EXPECT_TRUE(d.startsWith(QStringLiteral("Tobrin: Chyba|Súbor „003.txt“ nie je text"))) << d.toStdString();
}

TEST_F(Aplikacia, FileMenuEntryProjectsHidesAndShowsAgain) {
    v().filter_menu->vyber(QStringLiteral("Adventné"));
    EXPECT_EQ(v().subor_menu->polozky(), (QStringList{"1AD", "2AD", "3AD", "4AD"}));
    v().subor_menu->vyber(QStringLiteral("1AD"));
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("1AD"));
    EXPECT_EQ(v().popis_label->text(), QStringLiteral("Žalmy pre Prvý adventný týždeň"));
    QTest::keyClick(pole(), Qt::Key_Plus);

    const bool ocakavane[] = {true, false, true};
    for (bool viditelne : ocakavane) {
        // The Enter handler toggles on each call. Stanza 1 was chosen before the first one and
        // must still be current after the third.
        app->piesne().manual_entry_enter();
        EXPECT_EQ(s().is_text_visible, viditelne);
        EXPECT_EQ(s().aktualny_index_strofa, 1);
    }
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Ku Tebe, Pane"));
}

// Backspace does two things in one press here: it ends the projection and the digit is deleted
// too, so 15 becomes 1 at once.
TEST_F(Aplikacia, BackspaceHidesAndDeletesADigit) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_TRUE(s()._auto_nacitanie_after_id.pending());  // the key release schedules the auto-load
    EXPECT_TRUE(pw()->current_text_content.isEmpty());

    // Deleting the last digit with the file menu idle unloads the song.
    QTest::keyClick(pole(), Qt::Key_Backspace);
    // Stands for the delayed load after the last digit is gone. An empty field with no menu choice
    // leaves no song, which the state records as number 000.
    app->piesne().auto_nacitanie_suboru();
    EXPECT_TRUE(s().nazov_piesne.isEmpty());
    EXPECT_TRUE(s().aktualne_strofy.isEmpty());
    EXPECT_EQ(s().aktualne_cislo_piesne, QStringLiteral("000"));
}

TEST_F(Aplikacia, AutoLoadFiresAfterTheDelay) {
    // Must come before the typing that schedules the load. One millisecond keeps the wait short
    // while still going through the real delay.
    app->piesne().auto_nacitanie_ms = 1;
    QTest::keyClicks(pole(), QStringLiteral("1ad"));
    EXPECT_TRUE(pockaj([&] { return s().nazov_piesne == QStringLiteral("1AD"); }));
    // Loading prepares a song but does not project it; that takes an Enter.
    EXPECT_FALSE(s().is_text_visible);
}

TEST_F(Aplikacia, LetterCIsTypedInTheFieldAndClearsElsewhere) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_C);
    EXPECT_EQ(pole()->text(), QStringLiteral("15c"));
    // Typing a letter changes the field only. The text of song 015 stays projected until the focus
    // moves away and C is pressed again.
    EXPECT_TRUE(s().is_text_visible);

    okno->setFocus();  // a click on the panels leaves the field
    QTest::keyClick(okno.data(), Qt::Key_C);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(s().aktualne_strofy.isEmpty());
    EXPECT_TRUE(v().strofa_label->toPlainText().isEmpty());
    EXPECT_TRUE(pw()->current_text_content.isEmpty());
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));
    EXPECT_EQ(pole()->text(), QStringLiteral("15c"));  // the field keeps its text
}

TEST_F(Aplikacia, FilterAndSongList) {
    EXPECT_EQ(s().filter_var, QStringLiteral("Cezročné C2"));
    ASSERT_EQ(v().subor_menu->polozky().size(), 34);
    EXPECT_EQ(v().subor_menu->polozky().first(), QStringLiteral("1C2"));
    EXPECT_EQ(v().song_combobox->currentText(), QStringLiteral("Zoznam piesní"));

    // Typed text matching no entry, and the header, load nothing.
    for (const char* text : {"nič také", "Zoznam"}) {
        // Setting the edit text alone chooses nothing, so the handler that reads it is called
        // right after.
        v().song_combobox->setEditText(QString::fromUtf8(text));
        app->main_window().vyber_zo_zoznamu_piesni();
        EXPECT_TRUE(s().nazov_piesne.isEmpty()) << text;
    }
    // Accent-free typing finds the entry; the field shows the number without zeros.
    napis(QStringLiteral("1"));
    // The song must be on screen before another is chosen, so that the later check really sees the
    // projection end.
    QTest::keyClick(pole(), Qt::Key_Return);
    v().song_combobox->setEditText(QStringLiteral("prid, duchu"));
    QTest::keyClick(v().song_combobox, Qt::Key_Return);
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("015"));
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));
    EXPECT_FALSE(s().is_text_visible);  // choosing from the list ends the projection
    // The typed, accent-free words are replaced by the full entry that they matched.
    EXPECT_EQ(v().song_combobox->currentText(), QStringLiteral("015 - Príď, Duchu"));
}

// The recorded question is answered No by default, and Yes only once odpoved_ano is set.
TEST_F(Aplikacia, EscapeAsksAndNoKeepsEverythingRunning) {
    QTest::keyClick(pole(), Qt::Key_Escape);
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_EQ(dialogy.first(), QStringLiteral("Tobrin: Ukončiť|Naozaj ukončiť program?"));
    EXPECT_FALSE(okno.isNull());
    ASSERT_EQ(s()._startup_after_ids.size(), 3u);
    // The delayed start-up calls must survive a No. This one is still pending, so the question did
    // not stop them.
    EXPECT_TRUE(s()._startup_after_ids[2]->pending());

    odpoved_ano = true;
    QTest::keyClick(pole(), Qt::Key_Escape);
    // Delivers the deferred deletion that closing the window has queued. Until then the QPointer
    // would still see the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
}

}  // namespace
}  // namespace tobrin
