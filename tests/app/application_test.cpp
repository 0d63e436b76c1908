// The operator's loop on the real controller: keys in the song-number field and elsewhere,
// the Enter toggle, Backspace, "c", the auto-load, the filter and song list, Escape.
#include "app_fixture.h"
#include "gui/control/application.h"
#include "gui/control/control_window.h"
#include "gui/control/control_window_builder.h"
#include "gui/control/control_widgets.h"
#include "app/song_files_controller.h"
#include "foundation/paths.h"
#include "gui/projection/projection_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace tobrin {

namespace {

// Whether the character at `poz` of the file-content view carries the highlight.
bool zvyraznene(const QTextDocument* d, int poz) {
    // A text block is split into fragments, one for each run of equal character format.
    // QTextFragment::contains takes a position in the whole document, so poz needs no conversion
    // to an offset within the block.
    const QTextBlock b = d->findBlock(poz);
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(poz)) return it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush);
    // A position that no fragment covers, such as a line end, counts as not highlighted.
    return false;
}

// Moves through the three stanzas of song 001 with the focus in the number field. Index 0 is the
// song number and the stanzas are 1 to 3.
TEST_F(Aplikacia, StanzaKeysInTheSongNumberFieldMoveWithoutTyping) {
    napis(QStringLiteral("1"));
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    // The rows are cumulative: each index is the one expected after the rows above it, starting
    // from 0. They run 1, 2, 3, 3, 2, 1, 2, 1, so inserting or reordering a row changes the
    // expected values below it.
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
        // The cursor is checked besides the text because Left would leave the text alone and only
        // move the cursor from 1 to 0 if the line edit handled it.
        EXPECT_EQ(pole()->cursorPosition(), 1);
    }
    // The last row ends at index 1. The caption drops the leading zeros of 001 and counts stanzas
    // only, so the number at index 0 is not part of the 3.
    EXPECT_EQ(v().nazov_label->text(), QStringLiteral("1 — 1/3"));
}

// Sends stanza keys to three kinds of widget in a second window, while a loaded song waits at
// index 0 for any step that leaks through.
TEST_F(Aplikacia, StanzaKeysOfOtherWindowsLeaveTheProjectionAlone) {
    napis(QStringLiteral("1"));
    // Without a parent the widget becomes a window of its own once shown. It lives on the stack
    // and deletes its child widgets when the test ends.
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
    EXPECT_EQ(text->text(), QStringLiteral("+"));
    EXPECT_EQ(s().aktualny_index_strofa, 0);
    QTest::keyClick(spin, Qt::Key_Minus);
    EXPECT_EQ(s().aktualny_index_strofa, 0);

    // Not even a button there steps the song: the keys belong to the control window.
    QTest::keyClick(tlacidlo, Qt::Key_Plus);
    EXPECT_EQ(s().aktualny_index_strofa, 0);
    // The counter-check: the same key in the song field does step from 0 to 1, so the zeros above
    // come from where the key was sent and not from a song that failed to load.
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(s().aktualny_index_strofa, 1);
}

// Starts the controller with the projection window hidden, and optionally with a prepared
// configuration. Both have to be settled in the hook, because SetUp calls it just before it
// constructs the Application.
class AplikaciaPriStarte : public Aplikacia {
protected:
    QByteArray config;  // written before the start when set
    // SetUp has filled in the paths and created the config folder by now. With an empty config no
    // file is written, so the controller starts without one.
    void pred_spustenim() override {
        projekcia_hned = false;
        if (!config.isEmpty()) zapis(c.CONFIG_FILE_PATH, QString::fromUtf8(config));
    }
};

class AplikaciaPriStarteNaJednomMonitore : public AplikaciaPriStarte {
protected:
    // The base SetUp runs the hook that writes config to disk, so the member must be set before
    // that call. Set afterwards, it would have no effect on the start.
    void SetUp() override {
        config = R"({"preferred_monitor_index": 0})";
        AplikaciaPriStarte::SetUp();
    }
};

// Over the control window's own monitor the projection comes up first, as before, so that the
// control window is shown above it.
TEST_F(AplikaciaPriStarteNaJednomMonitore, TheProjectionOverTheControlWindowIsShownFirst) {
    ASSERT_TRUE(pw());
    EXPECT_TRUE(pw()->isVisible());
    // Index 0 in the configuration is the first entry of QGuiApplication::screens(), and the
    // projection must cover that screen exactly.
    EXPECT_EQ(pw()->geometry(), QGuiApplication::screens().value(0)->geometry());
}

// The program starts the projection window placed but hidden, and shows it after the control
// window's first frame: nothing of it may depend on being shown, and the first song goes there.
TEST_F(AplikaciaPriStarte, TheProjectionShownAfterTheFirstFrameTakesTheFirstSong) {
    ASSERT_TRUE(pw());
    EXPECT_FALSE(pw()->isVisible());
    const QRect miesto = pw()->geometry();
    // value(1) gives a null pointer when there is no second screen, so the test needs a platform
    // with two. The assertion ends it there instead of letting the next line dereference null.
    const QScreen* druhy = QGuiApplication::screens().value(1);
    ASSERT_TRUE(druhy);
    EXPECT_EQ(miesto, druhy->geometry());  // already on the projection monitor

    // The song is loaded while the projection window is still hidden, to show that loading does
    // not wait for it to appear.
    napis(QStringLiteral("1"));
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    // Called directly in place of the delayed start-up step. The geometry saved before must still
    // hold afterwards: showing the window may not move it.
    app->zobrazit_projekcne_okno();
    EXPECT_TRUE(pw()->isVisible());
    EXPECT_EQ(pw()->geometry(), miesto);
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Prvá"));
    EXPECT_TRUE(dialogy.isEmpty());
}

// Follows one song through show, hide and show again. Enter flips visibility while the stanza
// index stays, so the text that comes back is the one that was hidden.
TEST_F(Aplikacia, EnterTogglesAndShowsTheSameStanzaAgain) {
    napis(QStringLiteral("1"));
    ASSERT_EQ(s().nazov_piesne, QStringLiteral("001"));
    EXPECT_FALSE(s().is_text_visible);

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("1"));  // stanza 0: the number
    // The lamp is green while text is projected and grey while it is not. The tests use its colour
    // as a second sign of the visible state.
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x00, 0xcc, 0x00));

    QTest::keyClick(pole(), Qt::Key_Plus);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Druhá"));
    // On a real stanza the song number moves to the title. At stanza 0 the number was itself the
    // content.
    EXPECT_EQ(pw()->current_title_text, QStringLiteral("1"));

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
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
    // The first Enter hides and the second shows again, both at index 1. The highlight then has to
    // be on one stanza, not spread over the text that follows it.
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_EQ(s().aktualny_index_strofa, 1);
    const QString obsah = v().obsah_suboru_text->toPlainText();
    QTextCursor c(v().obsah_suboru_text->document());
    for (const QString& strofa : {QStringLiteral("Prvá"), QStringLiteral("Druhá"), QStringLiteral("Tretia")}) {
        // QTextCursor::charFormat describes the character before the cursor, hence the + 1. For a
        // stanza starting at position 0 the cursor goes to 1 and reads the format of the first
        // letter.
        c.setPosition(obsah.indexOf(strofa) + 1);
        EXPECT_EQ(c.charFormat().hasProperty(QTextFormat::BackgroundBrush), strofa == QStringLiteral("Prvá"))
            << strofa.toStdString();
    }
}

// Song 015 ends its second stanza with the marks "_·". With the option off the projection loses
// them, while both views of the operator keep the text as it stands in the file.
TEST_F(Aplikacia, MarksStayInTheControlWindowWhenTheProjectionDropsThem) {
    MoznostiProjekcie m = pw()->moznosti();
    // The present options are taken as a copy, one of them is changed and the whole set is handed
    // back, so the others keep their values.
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

TEST_F(Aplikacia, EnterWithUnknownOrEmptyInput) {
    // Empty field, file menu idle: nothing is projected.
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));

    // Typed without napis, so no load has been run yet and Enter itself has to look for 999.
    QTest::keyClicks(pole(), QStringLiteral("999"));
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    // A count of exactly one also proves that the Enter on the empty field raised no dialog. The
    // assertion guards the call to first() below.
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
        // QString stores 16-bit units, so the byte count is twice its size. Together with the byte
        // order mark FF FE written before it, this makes a little-endian UTF-16 file.
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);  // little-endian host
    }
    {
        QFile f(piesne + QStringLiteral("/003.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes: taken as a C string it would
        // end after the first 8 of its 16 bytes.
        f.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    }
    napis(QStringLiteral("2"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Ďakujeme"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_FALSE(s().is_text_visible);
    EXPECT_TRUE(dialogy.isEmpty());

    // Typing continues behind the existing text, so without this the field would hold 23 instead
    // of 3.
    pole()->clear();
    napis(QStringLiteral("3"));
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(pw()->current_text_content.isEmpty());
    EXPECT_EQ(v().indikator_ziarovka->farba(), QColor(0x88, 0x88, 0x88));
    // The loop below passes on an empty list, so at least one dialog is required first. How many
    // there are is left open, since both the load and the Enter may report the file.
    ASSERT_FALSE(dialogy.isEmpty());
    for (const QString& d : dialogy)
        EXPECT_TRUE(d.startsWith(QStringLiteral("Tobrin: Chyba|Súbor „003.txt“ nie je text"))) << d.toStdString();
}

// Drives a song chosen from the menus instead of the number field. The menu lists all four Advent
// codes although only 1AD has a file in the test folder.
TEST_F(Aplikacia, FileMenuEntryProjectsHidesAndShowsAgain) {
    v().filter_menu->vyber(QStringLiteral("Adventné"));
    EXPECT_EQ(v().subor_menu->polozky(), (QStringList{"1AD", "2AD", "3AD", "4AD"}));
    v().subor_menu->vyber(QStringLiteral("1AD"));
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("1AD"));
    EXPECT_EQ(v().popis_label->text(), QStringLiteral("Žalmy pre Prvý adventný týždeň"));
    QTest::keyClick(pole(), Qt::Key_Plus);

    // Three Enters in a row give shown, hidden, shown. The handler is called directly, and the
    // index must stay at 1 through all three.
    const bool ocakavane[] = {true, false, true};
    for (bool viditelne : ocakavane) {
        app->piesne().manual_entry_enter();
        EXPECT_EQ(s().is_text_visible, viditelne);
        EXPECT_EQ(s().aktualny_index_strofa, 1);
    }
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Ku Tebe, Pane"));
}

// Backspace has two meanings, chosen by whether text is projected. The first press turns the
// projection off and leaves 15 in the field, the second shortens it to 1.
TEST_F(Aplikacia, BackspaceHidesFirstThenDeletesADigit) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));
    EXPECT_TRUE(pw()->current_text_content.isEmpty());

    // With the projection off it edits the field.
    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_EQ(pole()->text(), QStringLiteral("1"));
    EXPECT_TRUE(app->piesne().auto_nacitanie_odklad().pending());  // the key release schedules the auto-load

    // Deleting the last digit with the file menu idle unloads the song.
    QTest::keyClick(pole(), Qt::Key_Backspace);
    // Runs the pending load at once. With an empty field it clears the name and the stanzas, and
    // the song number goes back to 000.
    app->piesne().auto_nacitanie_suboru();
    EXPECT_TRUE(s().nazov_piesne.isEmpty());
    EXPECT_TRUE(s().aktualne_strofy.isEmpty());
    EXPECT_EQ(s().aktualne_cislo_piesne, QStringLiteral("000"));
}

TEST_F(Aplikacia, AutoLoadFiresAfterTheDelay) {
    // The delay has to be shortened before typing, since the key events are what start it.
    app->piesne().auto_nacitanie_ms = 1;
    // napis would load the song itself, so plain key clicks are used and the delayed call is the
    // only thing that can load it. The lower-case 1ad also has to find 1AD.
    QTest::keyClicks(pole(), QStringLiteral("1ad"));
    EXPECT_TRUE(pockaj([&] { return s().nazov_piesne == QStringLiteral("1AD"); }));
    EXPECT_FALSE(s().is_text_visible);
}

// The same letter acts by focus: in the number field it is text and the projection goes on, on the
// control window it clears the song and the projection.
TEST_F(Aplikacia, LetterCIsTypedInTheFieldAndClearsElsewhere) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_C);
    EXPECT_EQ(pole()->text(), QStringLiteral("15c"));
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
        v().song_combobox->setEditText(QString::fromUtf8(text));
        // The selection handler is called directly on the edited text. "Zoznam" is only the start
        // of the header, and it must not be taken for a song either.
        app->okno_ovladania().vyber_zo_zoznamu_piesni();
        EXPECT_TRUE(s().nazov_piesne.isEmpty()) << text;
    }
    // Accent-free typing finds the entry; the field shows the number without zeros.
    napis(QStringLiteral("1"));
    // Projection is switched on first, otherwise the later check that the choice ended it would
    // hold without proving anything.
    QTest::keyClick(pole(), Qt::Key_Return);
    v().song_combobox->setEditText(QStringLiteral("prid, duchu"));
    QTest::keyClick(v().song_combobox, Qt::Key_Return);
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("015"));
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));
    EXPECT_FALSE(s().is_text_visible);  // choosing from the list ends the projection
    EXPECT_EQ(v().song_combobox->currentText(), QStringLiteral("015 - Príď, Duchu"));
}

TEST_F(Aplikacia, EscapeAsksAndNoKeepsEverythingRunning) {
    QTest::keyClick(pole(), Qt::Key_Escape);
    ASSERT_EQ(dialogy.size(), 1);
    EXPECT_EQ(dialogy.first(), QStringLiteral("Tobrin: Ukončiť|Naozaj ukončiť program?"));
    EXPECT_FALSE(okno.isNull());
    // The third delayed start-up call must still be waiting, which shows that answering No
    // cancelled nothing. The size is asserted first so that index 2 exists.
    ASSERT_EQ(app->startovacie_odklady().size(), 3u);
    EXPECT_TRUE(app->startovacie_odklady()[2]->pending());

    // A refrain collection under way: the question says so and what becomes of its files.
    ASSERT_TRUE(app->zamky_stahovania()._refreny_lock->try_lock());
    QTest::keyClick(pole(), Qt::Key_Escape);
    ASSERT_EQ(dialogy.size(), 2);
    EXPECT_TRUE(dialogy.last().startsWith(QStringLiteral("Tobrin: Ukončiť|Práve prebieha sťahovanie.")));
    EXPECT_TRUE(dialogy.last().contains(QStringLiteral("zostanú uložené")));
    app->zamky_stahovania()._refreny_lock->unlock();

    odpoved_ano = true;
    QTest::keyClick(pole(), Qt::Key_Escape);
    // The window is deleted through a deferred event, which has to be delivered by hand here. The
    // QPointer then turns null, and TearDown deletes a null pointer, which does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull());
}

TEST_F(Aplikacia, BackspaceWhileProjectingOnlyBlanksAndEnterShowsTheSameStanza) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    QTest::keyClick(pole(), Qt::Key_Plus);
    ASSERT_TRUE(s().is_text_visible);
    const QString nazov = s().nazov_piesne;

    QTest::keyClick(pole(), Qt::Key_Backspace);
    EXPECT_FALSE(s().is_text_visible);
    EXPECT_TRUE(pw()->current_text_content.isEmpty());
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));
    EXPECT_FALSE(app->piesne().auto_nacitanie_odklad().pending());  // nothing typed, nothing to load
    EXPECT_EQ(s().nazov_piesne, nazov);

    // Held down: the repeats edit nothing either.
    QTest::keyPress(pole(), Qt::Key_Return);
    QTest::keyRelease(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    // The events are built by hand because the repeats need the auto-repeat flag, the last
    // constructor argument of opak. sendEvent does not take ownership, so they can live on the
    // stack and opak can be sent twice.
    QKeyEvent stlac(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent opak(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
    QKeyEvent pusti(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(pole(), &stlac);
    // By now the first press has hidden the text, and a fresh Backspace would delete a digit. A
    // repeat belongs to the press that hid the projection, so 15 must survive both.
    QApplication::sendEvent(pole(), &opak);
    QApplication::sendEvent(pole(), &opak);
    QApplication::sendEvent(pole(), &pusti);
    EXPECT_EQ(pole()->text(), QStringLiteral("15"));

    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(s().aktualny_index_strofa, 1);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("Príď, Duchu"));
}

TEST_F(Aplikacia, EnterWithinTheAutoLoadDelayLoadsTheTypedNumberFirst) {
    napis(QStringLiteral("15"));
    QTest::keyClick(pole(), Qt::Key_Return);
    ASSERT_TRUE(s().is_text_visible);
    // The selection makes the next digit replace 15. Without it the field would read 151.
    pole()->selectAll();
    QTest::keyClicks(pole(), QStringLiteral("1"));  // auto-load pending
    ASSERT_TRUE(app->piesne().auto_nacitanie_odklad().pending());
    // Text of song 015 is visible, so a plain toggle would hide it. The pending number takes
    // precedence: 001 is loaded and shown from stanza 0, which is its number.
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_EQ(s().nazov_piesne, QStringLiteral("001"));
    EXPECT_TRUE(s().is_text_visible);
    EXPECT_EQ(pw()->current_text_content, QStringLiteral("1"));
    EXPECT_TRUE(dialogy.isEmpty());
}

TEST_F(Aplikacia, AnUnreadableFileIsNamedOnceForOneTypedNumber) {
    QFile f(s().nastavenia.song_folder + QStringLiteral("/003.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    // The QFile object lives until the end of the test, so it is closed here to get the bytes to
    // disk before the first load.
    f.close();
    QTest::keyClicks(pole(), QStringLiteral("3"));
    QTest::keyClick(pole(), Qt::Key_Return);  // within the delay
    // A second Enter on the same number tries again but must not raise a second dialog.
    QTest::keyClick(pole(), Qt::Key_Return);
    EXPECT_EQ(dialogy.size(), 1);
    EXPECT_FALSE(s().is_text_visible);

    // Typed again: named again.
    QTest::keyClick(pole(), Qt::Key_Backspace);
    // Deleting the digit and typing it anew counts as a new request, so the total rises from 1 to
    // 2.
    QTest::keyClicks(pole(), QStringLiteral("3"));
    app->piesne().auto_nacitanie_suboru();
    EXPECT_EQ(dialogy.size(), 2);
}

TEST_F(Aplikacia, FilterChangeAndClearScreenUnloadTheWholeSong) {
    QStringList varovania;
    // A Qt message handler is a plain function pointer and its lambda cannot capture anything. The
    // static pointer gives it access to the local list, and it is set again on each run.
    static QStringList* ciel = nullptr;
    ciel = &varovania;
    const QtMessageHandler povodny = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { ciel->append(m); });
    // Two ways to unload a song, each run from the same projected state and each held to the same
    // checks.
    const std::function<void()> akcie[] = {
        [&] { v().filter_menu->vyber(QStringLiteral("Adventné")); },
        [&] {
            okno->setFocus();
            QTest::keyClick(okno.data(), Qt::Key_C);
        },
    };
    for (const auto& akcia : akcie) {
        v().filter_menu->vyber(QStringLiteral("Adventné"));
        v().subor_menu->vyber(QStringLiteral("1AD"));
        QTest::keyClick(pole(), Qt::Key_Return);
        QTest::keyClick(pole(), Qt::Key_Plus);
        ASSERT_EQ(v().nazov_label->text(), QStringLiteral("1AD — 1/2"));
        akcia();
        // Stepping after the unload is the point of the test: with no stanzas left the key must
        // change nothing and must not address a text position that is gone.
        QTest::keyClick(okno.data(), Qt::Key_Plus);
        EXPECT_TRUE(s().aktualne_strofy.isEmpty());
        EXPECT_TRUE(s().nazov_piesne.isEmpty());
        EXPECT_TRUE(v().strofa_label->toPlainText().isEmpty());
        EXPECT_TRUE(v().obsah_suboru_text->toPlainText().isEmpty());
        EXPECT_TRUE(v().nazov_label->text().isEmpty());
        EXPECT_TRUE(pw()->current_text_content.isEmpty());
        EXPECT_FALSE(s().is_text_visible);
    }
    qInstallMessageHandler(povodny);
    // Other Qt messages are tolerated; only complaints about a position out of range fail the
    // test.
    for (const QString& m : varovania) EXPECT_FALSE(m.contains(QStringLiteral("out of range"))) << m.toStdString();
}

TEST_F(Aplikacia, StanzasWithMarksInsideAreHighlighted) {
    // The third stanza, "Sláva", is also the beginning of the first one, so a plain text search
    // for it would find the wrong place. The first two carry marks in the middle of their text.
    zapis(s().nastavenia.song_folder + QStringLiteral("/004.txt"),
          QStringLiteral("Sláva Otcu · i Synovi\n\nAmen_· Aleluja\n\nSláva\n"));
    napis(QStringLiteral("4"));
    const QString obsah = v().obsah_suboru_text->toPlainText();
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(pole(), Qt::Key_Plus);
        ASSERT_EQ(s().aktualny_index_strofa, i);
        const QString strofa = s().aktualne_strofy.at(i);
        // In the text written above, "Sláva" occurs at 0 and at 39. The last stanza is therefore
        // searched from the end, the other two from the start.
        const int zaciatok = i == 3 ? static_cast<int>(obsah.lastIndexOf(strofa)) : static_cast<int>(obsah.indexOf(strofa));
        for (int poz = 0; poz < obsah.size(); ++poz) {
            if (obsah.at(poz) == QLatin1Char('\n')) continue;  // line ends carry no format
            // The range is half open. Checking every character finds both a highlight that is too
            // short and one that runs into a neighbouring stanza.
            const bool ma_byt = poz >= zaciatok && poz < zaciatok + strofa.size();
            EXPECT_EQ(zvyraznene(v().obsah_suboru_text->document(), poz), ma_byt) << i << " " << poz;
        }
    }
}

TEST_F(Aplikacia, AFileMenuCodeWithoutItsFileSaysSoInTheStatusBar) {
    v().filter_menu->vyber(QStringLiteral("Adventné"));
    v().subor_menu->vyber(QStringLiteral("3AD"));
    const QString text = v().status_bar_zaltar_label->text();
    EXPECT_TRUE(text.contains(QStringLiteral("„3AD“"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Liturgické nástroje"))) << text.toStdString();
    // isHidden reports the frame's own state, whereas isVisible would also depend on its parent
    // windows being shown.
    EXPECT_FALSE(v().status_bar_frame->isHidden());

    v().subor_menu->vyber(QStringLiteral("1AD"));
    EXPECT_FALSE(v().status_bar_zaltar_label->text().contains(QStringLiteral("chýba")));

    // Rosary files are written by hand: no download hint.
    v().filter_menu->vyber(QStringLiteral("Ruženec"));
    v().subor_menu->vyber(QStringLiteral("PON"));
    // The whole text is compared, so any added hint would fail here. For 3AD only parts of the
    // message were checked.
    EXPECT_EQ(v().status_bar_zaltar_label->text(), QStringLiteral("Súbor „PON“ v priečinku piesní chýba."));
}

}  // namespace
}  // namespace tobrin
