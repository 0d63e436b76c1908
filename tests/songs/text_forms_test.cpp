#include "foundation/normalize.h"
#include "songs/text_decode.h"
#include "songs/typography.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

const QString N = QString(NEZLOMITELNA_MEDZERA);

TEST(Normalize, KeysAndComparisonForms) {
    struct Case {
        const char* in;
        const char* alnum;
        const char* diacritics;
    };
    const Case cases[] = {
        {"Citáty", "citaty", "citaty"},
        {"ned Ruženec", "nedruzenec", "ned ruzenec"},
        {"23C1", "23c1", "23c1"},
        {"Čítanie z Knihy", "citaniezknihy", "citanie z knihy"},
        {"015 - Pieseň (2).txt", "015piesen2txt", "015 - piesen (2).txt"},
        {"ĽUBOŤ ﬁ", "lubotfi", "lubot ﬁ"},  // the ligature decomposes only in the key
        {"", "", ""},
        {"·_—", "", "·_—"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize_alnum(QString::fromUtf8(c.in)), QString::fromUtf8(c.alnum)) << c.in;
        EXPECT_EQ(normalize_diacritics(QString::fromUtf8(c.in)), QString::fromUtf8(c.diacritics)) << c.in;
    }
}

TEST(Normalize, DigitsAndLeadingZeros) {
    struct Case {
        const char* in;
        bool cislice;
        const char* bez_nul;
    };
    // "٣" is a digit to Qt but not a hymn number.
    const Case cases[] = {{"016", true, "16"}, {"000", true, ""}, {"16a", false, "16a"},
                          {"", false, ""},     {"٣", false, "٣"},  {"0x1", false, "x1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(su_len_cislice(QString::fromUtf8(c.in)), c.cislice) << c.in;
        EXPECT_EQ(bez_uvodnych_nul(QString::fromUtf8(c.in)), QString::fromUtf8(c.bez_nul)) << c.in;
    }
}

TEST(Decode, Utf16WithMarkThenUtf8ThenWindows1250) {
    struct Case {
        QByteArray in;
        std::optional<QString> out;
        Kodovanie kodovanie;
    };
    const Case cases[] = {
        {"\xC5\xA1\xC5\xA5\xC3\xA1", QStringLiteral("šťá"), Kodovanie::Utf8},
        {"\xEF\xBB\xBFPieseň\r\nDruhá\rTretia", QStringLiteral("Pieseň\nDruhá\nTretia"), Kodovanie::Utf8},
        // Windows-1250: š ť ž Ľ and the „“ quotes.
        {"\x9A\x9D\x9E\xBC \x84x\x93", QStringLiteral("šťžĽ „x“"), Kodovanie::Windows1250},
        {"Pie\xF2", QStringLiteral("Pieň"), Kodovanie::Windows1250},
        // "Ă" + "ˇ" in Windows-1250 would be wrong: valid UTF-8 stays UTF-8.
        {"\xC3\xA1", QStringLiteral("á"), Kodovanie::Utf8},
        {"", QString(), Kodovanie::Utf8},
        {QByteArray("\x81\xFF\x98", 3), std::nullopt, Kodovanie::Utf8},
        // UTF-16 with its byte-order mark, as Windows Notepad saves "Unicode".
        {QByteArray("\xFF\xFE" "P\0i\0e\0\x48\x01\r\0\n\0\x61\x01", 16), QStringLiteral("Pieň\nš"), Kodovanie::Utf16},
        {QByteArray("\xFE\xFF" "\0P\x01\x48\0\r\x01\x65", 10), QStringLiteral("Pň\nť"), Kodovanie::Utf16},
        {QByteArray("\xFF\xFE", 2), QString(), Kodovanie::Utf16},
        // Broken UTF-16: an odd byte count, a lone surrogate, a NUL character.
        {QByteArray("\xFF\xFEP\0i", 5), std::nullopt, Kodovanie::Utf8},
        {QByteArray("\xFF\xFE\x00\xD8P\0", 6), std::nullopt, Kodovanie::Utf8},
        {QByteArray("\xFF\xFEP\0\0\0", 6), std::nullopt, Kodovanie::Utf8},
        // NUL bytes: UTF-16 without its mark, or a binary file, is not text.
        {QByteArray("P\0i\0e\0", 6), std::nullopt, Kodovanie::Utf8},
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), std::nullopt, Kodovanie::Utf8},
    };
    for (const Case& c : cases) {
        const auto r = dekoduj_text(c.in);
        ASSERT_EQ(r.has_value(), c.out.has_value()) << c.in.toHex().toStdString();
        if (!r) continue;
        EXPECT_EQ(r->text, *c.out) << c.in.toHex().toStdString();
        EXPECT_EQ(r->kodovanie, c.kodovanie) << c.in.toHex().toStdString();
    }
    EXPECT_EQ(precitaj_textovy_subor(QStringLiteral("/nonexistent/x.txt")).stav, CitanieSuboru::Stav::ChybaCitania);
}

TEST(Typography, OneLetterWordsJoinTheNextWord) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"a\nnový", "a" + N + "nový"},                     // the line break is swallowed
        {"(a b", "(a b"},                                  // a bracket stands before the a
        {"a i Pán", "a" + N + "i" + N + "Pán"},            // consecutive words each joined
        {"Ideme v  \n  pokoji k Tebe", "Ideme v" + N + "pokoji k" + N + "Tebe"},
        {"S nami Z neba", "S" + N + "nami Z" + N + "neba"}, // either case
        {"Boh je b s nami", "Boh je b s" + N + "nami"},    // only the nine letters
        {"dva", "dva"},
        {"koniec a", "koniec a"},                          // nothing follows
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(format_typography(c.in), c.out) << c.in.toStdString();
}

// What a song file may hold that is no text: controls draw as "�", direction characters turn
// the line around ("TXET"). None of them reaches the displayed stanza.
TEST(Typography, ControlAndDirectionCharactersAreNeverShown) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("\u202ETEXT\u202C"), QStringLiteral("TEXT")},
        {QStringLiteral("Pán\x1B\x07\x7F je\u0085 môj\u009D"), QStringLiteral("Pán je môj")},
        {QStringLiteral("\u2066a\u2067 z\u2068 b\u2069\u200E\u200F\u061C"), QStringLiteral("a\u00A0z\u00A0b")},
        {QStringLiteral("riadok\n\tďalší\u202A\u202B\u202D"), QStringLiteral("riadok\n\tďalší")},
        {QStringLiteral("\u0000\u0001"), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(format_typography(c.in), c.out) << c.in.toStdString();
}

TEST(Typography, MarkFreeAndCleanForms) {
    EXPECT_EQ(_normalize(QStringLiteral("  _·Refrén·  ")), QStringLiteral("Refrén"));
    EXPECT_EQ(_normalize(QStringLiteral("a_b")), QStringLiteral("ab"));

    const QString text = QStringLiteral("[L] Prvý·\n[P]\n  Druhý_\n x [L] stred");
    struct Case {
        bool chory;
        bool znaky;
        QString out;
    };
    const Case cases[] = {
        {true, true, text},
        {false, true, QStringLiteral("Prvý·\nDruhý_\n x [L] stred")},
        {true, false, QStringLiteral("[L] Prvý\n[P]\n  Druhý\n x [L] stred")},
        {false, false, QStringLiteral("Prvý\nDruhý\n x [L] stred")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remove_special_chars(text, c.chory, c.znaky), c.out) << c.chory << c.znaky;
    }
    EXPECT_EQ(remove_special_chars(QString(), false, false), QString());
}

TEST(Typography, TheStanzaEndMarkIsTiedToItsWordOnScreen) {
    const QChar nbsp(0x00A0);
    struct Case {
        QString in;
        bool znaky;
        QString out;
    };
    const Case cases[] = {
        {"služobník Tvoj. _", true, QStringLiteral("služobník Tvoj.") + nbsp + "_"},
        {"Tvoj  \t_\nďalej _", true, QStringLiteral("Tvoj") + nbsp + "_\nďalej" + nbsp + "_"},
        {"koniec _·\nobetovanie", true, QStringLiteral("koniec _·\nobetovanie")},  // not the end mark alone
        {"a_b _x", true, "a_b _x"},                                                 // inside words it is text
        {"riadok\n_", true, "riadok\n_"},                                          // a line of its own stays one
        {"Tvoj. _", false, "Tvoj. "},                                                // no marks: nothing to tie
    };
    for (const Case& c : cases) EXPECT_EQ(text_projekcie(c.in, true, c.znaky), c.out) << c.in.toStdString();
}

}  // namespace
}  // namespace tobrin
