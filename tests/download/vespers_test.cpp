// Vespers: skip rules, formatting, choir marks and the alleluia of the third psalmody.
#include "download/local_server.h"
#include "download/processing_budget.h"
#include "download/vespers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"
#include <httplib.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tobrin;

namespace {

// Turns UTF-8 literals into a list of lines, so that expected texts can be written with their
// accents, one string per line.
QStringList L(std::initializer_list<const char*> r) {
    QStringList out;
    for (const char* s : r) out.append(QString::fromUtf8(s));
    return out;
}

TEST(VesperySkip, Rules) {
    // True means that the line is dropped. An asterisk marks half of a psalm verse and protects
    // the line: the same words are dropped without it and kept with it. Bible references go in
    // several forms, but digits alone do not make one, as "2 Ak sa obrátiš, 3 dni" shows. No-break
    // spaces around a menu word do not hide it.
    const std::pair<const char*, bool> pripady[] = {
        {"Bože, príď mi na pomoc.", false}, {"i Duchu Svätému.", false},     {"Aleluja.", true},
        {"↑ navrch", true},                  {"\u00a0Téma\u00a0", true},        {"© 1999-2026", true},
        {"(zobraziť rubriky)", true},        {"(skryť navigáciu)", true},       {"XIV", true},
        {"110, 1. 5", true},               {"Flp 4, 4-5", true},              {"Zjv 19, 1-2. 5-7", true},
        {". · ,", true},                     {"Mocnárov zosadil z trónov", true}, {"Mocnárov zosadil z trónov *", false},
        {"Porov. 1 Kor 15, 25", true},       {"Pán povedal môjmu Pánovi: *", false}, {"Ant. 1", false},
        {"HYMNUS", false},                    {"Juraj Vidéky", true},
        {"1 Kor 15, 22-23", true},            {"2 Ak sa obrátiš, 3 dni", false},
    };
    for (const auto& [riadok, ocakavane] : pripady) EXPECT_EQ(_breviar_preskoc(QString::fromUtf8(riadok)), ocakavane) << riadok;
}

// The page puts a blank after each hymn line, so blanks cannot mark the stanzas. The formatter
// counts lines instead: ten of them become 4 + 4 + 2. The last line of each stanza gets " _", and
// oznac_chory then marks the stanzas alternately with [L] and [P].
TEST(VesperyFormat, HymnOfTenLinesGivesStanzasOfFourFourTwo) {
    QStringList raw{QStringLiteral("HYMNUS"), QString()};
    for (int i = 1; i <= 10; ++i) raw << QStringLiteral("verš %1").arg(i) << QString();
    raw << QStringLiteral("PSALMÓDIA");
    const QStringList out = oznac_chory(_breviar_formatuj(raw));
    // Sixteen entries reach from the heading of the hymn to the next heading, which also proves
    // that nothing slips in between them.
    EXPECT_EQ(out.mid(0, 16), L({"HYMNUS", "", "[L] verš 1", "verš 2", "verš 3", "verš 4 _", "", "[P] verš 5", "verš 6", "verš 7",
                                 "verš 8 _", "", "[L] verš 9", "verš 10 _", "", "PSALMÓDIA"}));
}

TEST(VesperyFormat, AlternativeHymnsAreLeftOut) {
    // From the words that announce another hymn up to the next heading everything is left out,
    // including the second alternative after "Alebo:" and the stray "-->". The hymn already read
    // keeps its stanza end on "d".
    const QStringList raw = L({"HYMNUS", "", "a", "b", "c", "d", "", "nasledujúci hymnus:", "x", "y", "Alebo:", "z", "-->", "PSALMÓDIA"});
    EXPECT_EQ(_breviar_formatuj(raw), L({"HYMNUS", "", "a", "b", "c", "d _", "", "PSALMÓDIA"}));
}

// Psalm number, title and verse numbers disappear, and the halves of a verse, printed with a blank
// between them, come together. The first psalm has no doxology in the input and receives both
// parts; the second has its first part and receives only the missing one. The first psalm thus
// gives four stanzas marked L, P, L, P. An antiphon's label and its text on the next line become
// one line.
TEST(VesperyFormat, PsalmVersesDoxologyAndRepeatedAntiphon) {
    const QStringList raw = L({"PSALMÓDIA", "", "Ant. 1", "", "Antifóna jeden.", "", "Žalm", "110", "Nadpis žalmu", "1",
                               "Prvý polverš *", "", "druhý polverš.", "", "2", "Tretí polverš *", "", "štvrtý polverš.", "",
                               "Ant.", "", "Antifóna jeden.", "", "Ant. 2", "", "Antifóna dva.", "", "Iný verš *", "", "koniec.",
                               "", "Sláva Otcu i Synu *", "i Duchu Svätému.", "", "Ant.", "", "Antifóna dva."});
    const QStringList out = oznac_chory(_breviar_formatuj(raw));
    EXPECT_EQ(out, L({"PSALMÓDIA", "", "Ant. 1 Antifóna jeden.", "", "[L] Prvý polverš *", "druhý polverš.", "",
                      "[P] Tretí polverš *", "štvrtý polverš.", "", "[L] Sláva Otcu i Synu *", "i Duchu Svätému.", "",
                      "[P] Ako bolo na počiatku, tak nech je i teraz i vždycky *", "i na veky vekov. Amen.", "",
                      "Ant. Antifóna jeden.", "", "Ant. 2 Antifóna dva.", "", "[L] Iný verš *", "koniec.", "",
                      "[P] Sláva Otcu i Synu *", "i Duchu Svätému.", "",
                      "[L] Ako bolo na počiatku, tak nech je i teraz i vždycky *", "i na veky vekov. Amen.", "",
                      "Ant. Antifóna dva."}));
}

TEST(VesperyFormat, ResponsoryIntercessionsAndMagnificat) {
    // The responsory arrives in fragments and without marks. They are joined around the asterisk,
    // closed with a full stop and given V. and R. in turn.
    const QStringList raw = L({"KRÁTKE RESPONZÓRIUM", "", "Ukáž nám, Pane,", "*", "svoje milosrdenstvo", "", "A daj nám spásu.", "",
                               "Sláva Otcu", "i Synu i Duchu Svätému", "", "EVANJELIOVÝ CHVÁLOSPEV", "", "Ant. na Magnifikat:", "",
                               "Antifóna k Magnifikat.", "", "PROSBY", "", "Úvod prosieb:", "Vypočuj nás.", "Prvá prosba;",
                               "(", "Vypočuj nás.", ")", "Druhá prosba;", "Vypočuj nás."});
    const QStringList out = oznac_chory(_breviar_formatuj(raw));
    EXPECT_EQ(out.mid(0, 8), L({"KRÁTKE RESPONZÓRIUM", "", "V. Ukáž nám, Pane, * svoje milosrdenstvo.", "", "R. A daj nám spásu.",
                                "", "V. Sláva Otcu i Synu i Duchu Svätému.", ""}));
    // The label and the text of the antiphon become one line. The canticle that follows is not in
    // the input at all: the formatter inserts its text after this antiphon and repeats the
    // antiphon at the end.
    const qsizetype m = out.indexOf(QStringLiteral("Ant. na Magnifikat: Antifóna k Magnifikat."));
    // indexOf returns -1 when the line is missing, and the positions computed from it below would
    // then be meaningless.
    ASSERT_GT(m, 0);
    EXPECT_EQ(out.mid(m + 1, 3), L({"", "[L] Velebí *", "moja duša Pána"}));
    EXPECT_EQ(out.mid(m + 4, 2), L({"", "[P] a môj duch jasá *"}));
    EXPECT_TRUE(out.contains(QStringLiteral("[L] Mocnárov zosadil z trónov *")));
    // Of the intercessions only the response remains, once. The introduction, the petitions, the
    // brackets and the repeated responses are gone. The closing antiphon is written "Ant.:" here,
    // unlike the "Ant." of the psalms.
    EXPECT_EQ(out.mid(out.size() - 5), L({"Ant.: Antifóna k Magnifikat.", "", "PROSBY", "", "Vypočuj nás."}));
}

TEST(VesperyChory, ThirdPsalmodyAlleluiaFollowsTheStanzaEnd) {
    // Marked canticle stanzas: with a closing alleluia the stanza opens with one, without it does not.
    const QStringList formatovane = L({"PSALMÓDIA", "", "Ant. 3 Antifóna.", "", "Prvý polverš *", "druhý.", "Aleluja.", "",
                                       "Tretí polverš *", "štvrtý.", "", "Ant. Antifóna."});
    // The choir marks come first and the alleluias second, so the added word has to be placed
    // behind the mark: "[L] Aleluja. Prvý polverš *". The second stanza does not close with an
    // alleluia and stays as it was.
    const QStringList out = _normalizuj_aleluja_v_tretej_antifone_psalmodie(oznac_chory(formatovane));
    EXPECT_EQ(out, L({"PSALMÓDIA", "", "Ant. 3 Antifóna.", "", "[L] Aleluja. Prvý polverš *", "druhý.", "Aleluja.", "",
                      "[P] Tretí polverš *", "štvrtý.", "", "Ant. Antifóna."}));
}

// Without choir marks a stanza is whatever stands between blank lines. The first one opens with an
// alleluia but does not close with one, so the opening one is removed. In the second the closing
// alleluia stands at the end of its last line and counts as well, so nothing changes.
TEST(VesperyChory, UnmarkedCanticleIsReconciledByBlankLines) {
    const QStringList vstup = L({"PSALMÓDIA", "Ant. 3 A.", "Aleluja.", "Prvý *", "druhý.", "", "Aleluja. Tretí *", "štvrtý. Aleluja.", ""});
    EXPECT_EQ(_normalizuj_aleluja_v_tretej_antifone_psalmodie(vstup),
              L({"PSALMÓDIA", "Ant. 3 A.", "Prvý *", "druhý.", "", "Aleluja. Tretí *", "štvrtý. Aleluja.", ""}));
}

TEST(VesperyChory, OlderFileGetsMarksOnlyWhenItIsVespersWithoutMarks) {
    const QString text = QStringLiteral("HYMNUS\n\nRiadok jeden\nRiadok dva _\n\nPSALMÓDIA\n\nVerš *\nkoniec.");
    // All conditions have to hold together: a name that says vespers, vespers headings in the text
    // and no choir marks yet. The three checks after this one break one condition each, so that a
    // text of another kind, or one already marked, is not marked.
    EXPECT_TRUE(vespery_potrebuju_znaky_chorov({QStringLiteral("vespery"), QStringLiteral("000")}, text));
    EXPECT_FALSE(vespery_potrebuju_znaky_chorov({QStringLiteral("citania")}, text));
    EXPECT_FALSE(vespery_potrebuju_znaky_chorov({QStringLiteral("Vešpery sobota")}, QStringLiteral("[L] HYMNUS\nx")));
    EXPECT_FALSE(vespery_potrebuju_znaky_chorov({QStringLiteral("vespery")}, QStringLiteral("Len text\nbez nadpisov")));
    // Only the marks are added; blank lines, headings and the "_" stay. The hymn has one stanza
    // and the psalm still begins with [L], so the alternation starts afresh and does not run on
    // across the heading.
    EXPECT_EQ(dopln_znaky_chorov(text), QStringLiteral("HYMNUS\n\n[L] Riadok jeden\nRiadok dva _\n\nPSALMÓDIA\n\n[L] Verš *\nkoniec."));
}

// When the page has none of the usual markers, the text is taken from its beginning, yet the side
// panel must still stay out. The title and the date in the form dd.MM.yyyy are put in front by the
// extraction, and the result ends with the last line of the prayer, without a trailing line break.
TEST(VesperyExtrakcia, PageWithoutMarkersKeepsEverythingFromTheStart) {
    HtmlDokument dok(QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("download/vespery-mala.html")))));
    const QString text = vespery_text_zo_stranky(dok, QDate(2026, 3, 7));
    EXPECT_TRUE(text.startsWith(QStringLiteral("VEŠPERY  –  VEČERNÁ CHVÁLA\n07.03.2026\n\nBože, príď mi na pomoc.\n\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("bočného panela")));
    EXPECT_TRUE(text.contains(QStringLiteral("[L] Riadok hymnu jeden,")));
    EXPECT_TRUE(text.contains(QStringLiteral("[L] Prvý polverš, *\ndruhý polverš.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("KRÁTKE ČÍTANIE\n\nKrátke čítanie na koniec dňa.")));
}

TEST(VesperyExtrakcia, TooLittleTextIsRejected) {
    HtmlDokument dok(QStringLiteral("<html><body><p>Vešpery</p><p>HYMNUS</p><p>Jediný riadok</p></body></html>"));
    // A page that has the right words but hardly any lines gives an empty string, not an
    // exception. The download reports that case as a content error, "príliš málo textu".
    EXPECT_TRUE(vespery_text_zo_stranky(dok, QDate(2026, 3, 7)).isEmpty());
}

// Vespers make one attempt, unlike the readings, where a 503 is retried. A reply with status 200
// can still fail: either the prayer is not there, or the page prints a day other than the one
// asked for. In the last row the page of 14 December 2025 answers a request for 15 August 2026.
TEST(VesperyStiahnutie, OneRequestAndTheResultSaysWhyItFailed) {
    struct Pripad {
        const char* nazov;
        int status;
        std::string telo;
        ChybaStahovania chyba;
        const char* text_chyby;
    };
    const Pripad pripady[] = {
        {"server error is not retried", 503, "", ChybaStahovania::Http, "server vrátil HTTP 503"},
        {"page without the prayer", 200, "<html><body><p>Údržba</p></body></html>", ChybaStahovania::Obsah,
         "príliš málo textu"},
        {"page of another day", 200, test::precitaj(test::fixture(QStringLiteral("sites/breviar/vespery-2025-12-14.html"))).toStdString(),
         ChybaStahovania::Obsah, "stránka obsahuje texty na iný deň (14. 12. 2025), nie na 15. 8. 2026"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        QTemporaryDir dir;
        test::LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int) {
            res.status = p.status;
            res.set_content(p.telo, "text/html");
        });
        VolbyStahovania volby;
        volby.base_url = server.base_url();
        volby.timeouty = HttpTimeouty{2.0, 5.0};
        VysledokStahovania v;
        // The return value says only that it failed; the reason comes through the last argument.
        EXPECT_FALSE(stiahni_vespery_z_breviar(QDate(2026, 8, 15), dir.filePath(QStringLiteral("v.txt")), volby, true, &v));
        EXPECT_EQ(v.chyba, p.chyba);
        EXPECT_EQ(v.text_chyby, QString::fromUtf8(p.text_chyby));
        EXPECT_EQ(server.poziadavky().size(), 1u);
        // A refused page must not leave a file behind, since a later reader could take it for the
        // vespers of that day.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("v.txt"))));
    }
}

// `zalomena`: the copy of the page with a line break in the source for every blank of its text
// (after the red R. and V. marks too), which a browser shows exactly as the original.
QString vespery_stranky(const char* datum, bool zalomena = false) {
    // Both sets use the same file names, so a test can compare a page with its line-broken copy by
    // changing only the flag.
    const QString sada = zalomena ? QStringLiteral("sites/zalomene/breviar") : QStringLiteral("sites/breviar");
    HtmlDokument dok(QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("%1/vespery-%2.html").arg(sada, QLatin1String(datum))))));
    // The day asked for is taken from the file name, so the check against the day printed on the
    // page is passed.
    return vespery_text_zo_stranky(dok, QDate::fromString(QLatin1String(datum), Qt::ISODate));
}

// The days cover Advent, Lent, Easter time, a feast and a solemnity, whose pages differ in
// alleluias, refrains and responsories. A day added here needs a page in both sets.
const char* const DNI_VESPIER[] = {"2025-12-14", "2026-04-01", "2026-04-26", "2026-08-06", "2026-08-15"};

// Every real page prints its own day in its heading; the small hand-made one prints none.
TEST(VesperyStranky, PagePrintsItsDay) {
    for (const char* sada : {"sites/breviar", "sites/zalomene/breviar"})
        for (const char* datum : DNI_VESPIER) {
            SCOPED_TRACE(std::string(sada) + " " + datum);
            const HtmlDokument dok(QString::fromUtf8(
                test::precitaj(test::fixture(QStringLiteral("%1/vespery-%2.html").arg(QLatin1String(sada), QLatin1String(datum))))));
            EXPECT_EQ(datum_stranky_breviar(dok), QDate::fromString(QLatin1String(datum), Qt::ISODate));
        }
    const HtmlDokument mala(QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("download/vespery-mala.html")))));
    EXPECT_EQ(datum_stranky_breviar(mala), std::nullopt);
}

// Every page and its line-broken copy give the same vespers.
TEST(VesperyStranky, LineBreaksInTheSourceAreBlanks) {
    for (const char* datum : DNI_VESPIER) {
        SCOPED_TRACE(datum);
        const QString text = vespery_stranky(datum);
        // Without this, two pages that both gave nothing would count as equal.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(vespery_stranky(datum, true), text);
    }
}

// The formatting of vespers has the same budget as the readings, and a prayer of far more
// lines than vespers is refused before it is formatted.
TEST(VesperyRozpocet, BudgetAndLineBoundEndTheFormatting) {
    const QString html = QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("sites/breviar/vespery-2026-04-26.html"))));
    {
        // The budget is not handed to any function. It applies to the work done while this object
        // exists, as the block shows: the same page is refused inside it and formatted normally
        // after it.
        const RozpocetSpracovania rozpocet(0.0);
        QElapsedTimer t;
        // With a budget of zero the remaining time can still read as 0 at first, so the loop below
        // spins until it is negative. The timer ends the test after a second if that never
        // happens.
        t.start();
        while (rozpocet.zostava_ms() >= 0) ASSERT_LT(t.elapsed(), 1000);
        HtmlDokument dok(html);
        EXPECT_THROW((void)vespery_text_zo_stranky(dok, QDate(2026, 4, 26)), SpracovanieOdmietnute);
    }
    HtmlDokument dok(html);
    EXPECT_FALSE(vespery_text_zo_stranky(dok, QDate(2026, 4, 26)).isEmpty());

    // Inside pre the line breaks of the source are kept, so a small piece of markup yields 20,001
    // separate lines. One pre element also keeps the document far from the limits on nesting and
    // number of elements, so the refusal has to come from the vespers code.
    QString pre = QStringLiteral("<html><body><h2>Vešpery</h2><pre>");
    for (int i = 0; i < 20001; ++i) pre += QStringLiteral("PROSBY\n");
    HtmlDokument prosby(pre + QStringLiteral("</pre></body></html>"));
    // Written as try and catch because the reason carried by the exception is checked too. A time
    // overrun throws the same type, and only the text tells the two apart.
    try {
        (void)vespery_text_zo_stranky(prosby, QDate(2026, 4, 26));
        ADD_FAILURE() << "prijatých 20 000 riadkov";
    } catch (const SpracovanieOdmietnute& e) {
        EXPECT_TRUE(e.dovod().contains(QStringLiteral("nevyzerá ako vešpery"))) << e.dovod().toStdString();
    }
}

// The real pages, read as the congregation sees them: each page gives these lines in a row.
TEST(VesperyStranky, RealPagesGiveTheSungText) {
    struct Pripad {
        const char* datum;
        const char* co;
        // Lines that have to follow one another directly, blank ones included. They are a section
        // from the middle of the prayer, not its whole text.
        QStringList riadky;
    };
    // The page prints the second half of the doxology only as a cue. Five rows share these lines
    // to check that it is written out in full right before the hymn.
    const QStringList doxologia_a_hymnus =
        L({"Ako bolo na počiatku, tak nech je i teraz i vždycky *", "i na veky vekov. Amen.", "", "HYMNUS"});
    // The sung responsory has six parts: the whole response by V. and again by R., the verse, the
    // second half of the response, the glory and the whole response once more. For the canticle, a
    // refrain other than an alleluia stands as its own R. line after each stanza, while an
    // alleluia opens the stanza on the marked line and closes it on a line of its own. A canticle
    // without a refrain must gain neither.
    const Pripad pripady[] = {
        {"2025-12-14", "opening doxology", doxologia_a_hymnus},
        {"2026-04-01", "opening doxology in Lent", doxologia_a_hymnus},
        {"2026-04-26", "opening doxology at Easter", doxologia_a_hymnus},
        {"2026-08-06", "opening doxology on a feast", doxologia_a_hymnus},
        {"2026-08-15", "opening doxology on a solemnity", doxologia_a_hymnus},
        {"2026-04-26", "responsory in its sung form",
         L({"KRÁTKE RESPONZÓRIUM", "", "V. Pán naozaj vstal z mŕtvych, * Aleluja, aleluja.", "",
            "R. Pán naozaj vstal z mŕtvych, * Aleluja, aleluja.", "", "V. A zjavil sa Šimonovi.", "", "R. Aleluja, aleluja.", "",
            "V. Sláva Otcu i Synu i Duchu Svätému.", "", "R. Pán naozaj vstal z mŕtvych, * Aleluja, aleluja.", "",
            "EVANJELIOVÝ CHVÁLOSPEV"})},
        {"2025-12-14", "responsory in Advent",
         L({"V. Ukáž nám, Pane, * Svoje milosrdenstvo.", "", "R. Ukáž nám, Pane, * Svoje milosrdenstvo.", "",
            "V. A daj nám svoju spásu.", "", "R. Svoje milosrdenstvo.", "", "V. Sláva Otcu i Synu i Duchu Svätému.", "",
            "R. Ukáž nám, Pane, * Svoje milosrdenstvo."})},
        {"2026-04-01", "responsory in Lent",
         L({"V. Klaniame sa ti, Kriste, * A dobrorečíme ti.", "", "R. Klaniame sa ti, Kriste, * A dobrorečíme ti.", "",
            "V. Lebo si svojím krížom vykúpil svet.", "", "R. A dobrorečíme ti.", "",
            "V. Sláva Otcu i Synu i Duchu Svätému.", "", "R. Klaniame sa ti, Kriste, * A dobrorečíme ti."})},
        {"2026-08-15", "responsory whose cue is a single word",
         L({"V. Panna Mária je vyvýšená * Nad chóry anjelov.", "", "R. Panna Mária je vyvýšená * Nad chóry anjelov.", "",
            "V. Nech je zvelebený Pán, ktorý ju vyvýšil.", "", "R. Nad chóry anjelov."})},
        {"2026-08-06", "canticle refrain that is not an alleluia",
         L({"R. Chváľte Pána, všetky národy.", "", "[P] On sa zjavil v tele, *", "bol ospravedlnený v Duchu.",
            "R. Chváľte Pána, všetky národy.", "", "[L] Ukázal sa anjelom, *", "zvestovali ho národom.",
            "R. Chváľte Pána, všetky národy.", "", "[P] Uverili v neho na svete, *", "vzatý bol v sláve.",
            "R. Chváľte Pána, všetky národy.", "", "[L] Sláva Otcu i Synu *"})},
        {"2026-04-26", "alleluia refrains open and close each stanza",
         L({"[L] Aleluja. Spása, sláva a moc nášmu Bohu, *", "lebo sú správne a spravodlivé jeho súdy.", "Aleluja.", "",
            "[P] Aleluja. Chváľte nášho Boha, všetci jeho služobníci, *"})},
        {"2026-08-15", "short reading without its Bible reference",
         L({"KRÁTKE ČÍTANIE", "", "Ako všetci umierajú v Adamovi, tak zasa všetci ožijú v Kristovi. Ale každý v poradí, aké mu "
            "patrí: prvotinou je Kristus; potom, pri jeho príchode, tí, čo patria Kristovi.", "", "KRÁTKE RESPONZÓRIUM"})},
        {"2026-04-01", "canticle without refrain keeps its own first lines",
         L({"[L] S radosťou vzdávajme vďaky Bohu Otcovi, *", "ktorý vás urobil súcimi mať účasť na podiele svätých vo svetle.",
            "", "[P] On nás vytrhol z moci tmy *"})},
    };
    for (const bool zalomena : {false, true})
        for (const auto& p : pripady) {
            SCOPED_TRACE(std::string(p.datum) + ": " + p.co + (zalomena ? " (line-broken source)" : ""));
            // The page keeps no-break spaces before the verse marks; they do not matter here.
            const QString text = vespery_stranky(p.datum, zalomena).replace(QChar(0x00A0), QLatin1Char(' '));
            // The expected lines are joined with line breaks before the search, so an extra,
            // missing or reordered line between them fails the row.
            EXPECT_TRUE(text.contains(p.riadky.join(QLatin1Char('\n')))) << text.toStdString();
        }
}

TEST(VesperyStranky, NoCueWordsOrFalseAlleluiasStandAlone) {
    // Matches a line that consists of nothing but a cue, such as "Ako bolo. Aleluja." or "Sláva
    // Otcu.". Both ends are anchored, so the full sentences that begin with the same words do not
    // match.
    static const QRegularExpression narazka(QStringLiteral("^(?:Ako bolo\\.?(?: Aleluja\\.?)?|Sláva Otcu\\.?)$"));
    for (const bool zalomena : {false, true}) {
        for (const char* datum : DNI_VESPIER) {
            SCOPED_TRACE(std::string(datum) + (zalomena ? " (line-broken source)" : ""));
            const QStringList r = vespery_stranky(datum, zalomena).split(QLatin1Char('\n'));
            // The loop below mostly checks that something is absent, which an empty or badly
            // shortened text would pass as well.
            ASSERT_GT(r.size(), 100);
            for (qsizetype i = 0; i < r.size(); ++i) {
                EXPECT_FALSE(narazka.match(r[i]).hasMatch()) << i << ": " << r[i].toStdString();
                // The responsory's repeats are written out, never left as cue words.
                EXPECT_FALSE(r[i].contains(QStringLiteral(". Sláva Otcu."))) << r[i].toStdString();
                // A closing alleluia is never followed by another refrain in the same stanza.
                if (r[i] == QStringLiteral("Aleluja.") && i + 1 < r.size()) { EXPECT_TRUE(r[i + 1].isEmpty()) << r[i + 1].toStdString(); }
            }
            // Exactly one: the glory of the responsory is neither lost nor doubled when its cue is
            // written out.
            EXPECT_EQ(r.count(QStringLiteral("V. Sláva Otcu i Synu i Duchu Svätému.")), 1);
        }
    }
}

// The short printed form is expanded only when its parts agree. The last word has to repeat the
// opening of the response, as "Ukáž." does for "Ukáž nám, Pane,", and the half after the asterisk
// must be the same in both lines. The first pair breaks the former rule with "Daj.", the second
// breaks the latter. Then the fragments are just joined and the marks of the page are kept,
// because an expansion would invent text.
TEST(VesperyFormat, ResponsoryThatIsNotTheCompactFormStaysAsPrinted) {
    const std::pair<QStringList, QStringList> pripady[] = {
        // cue that is not the response's opening word
        {L({"KRÁTKE RESPONZÓRIUM", "", "R.", "Ukáž nám, Pane,", "*", "Svoje milosrdenstvo. Daj.", "", "V.", "A daj nám spásu.", "*",
            "Svoje milosrdenstvo. Sláva Otcu. Daj.", ""}),
         L({"KRÁTKE RESPONZÓRIUM", "", "R. Ukáž nám, Pane, * Svoje milosrdenstvo. Daj.", "",
            "V. A daj nám spásu. * Svoje milosrdenstvo. Sláva Otcu. Daj."})},
        // the second half differs between the two lines
        {L({"KRÁTKE RESPONZÓRIUM", "", "R.", "Ukáž nám, Pane,", "*", "Svoje milosrdenstvo. Ukáž.", "", "V.", "A daj nám spásu.",
            "*", "Inú odpoveď. Sláva Otcu. Ukáž.", ""}),
         L({"KRÁTKE RESPONZÓRIUM", "", "R. Ukáž nám, Pane, * Svoje milosrdenstvo. Ukáž.", "",
            "V. A daj nám spásu. * Inú odpoveď. Sláva Otcu. Ukáž."})},
    };
    for (const auto& [raw, ocakavane] : pripady) EXPECT_EQ(oznac_chory(_breviar_formatuj(raw)), ocakavane);
}

TEST(VesperyAdresa, PageAddress) {
    // Day and month go into the address without leading zeros, so 5 April 2026 is d=5 and m=4.
    EXPECT_EQ(_breviar_url_vespery(QDate(2026, 4, 5), QStringLiteral("http://127.0.0.1:9")),
              QStringLiteral("http://127.0.0.1:9/cgi-bin/l.cgi?qt=pdt&d=5&m=4&r=2026&p=mv"));
    EXPECT_EQ(BREVIAR_MAGNIFICAT.size(), 35);
}

}  // namespace

namespace tobrin {
namespace {

TEST(VesperyStranky, ResponsoryMarksAtTheEndOfALineAreNeverText) {
    // A solemnity page printed each red mark at the end of its line and the text on the next;
    // vespery.txt got "V. R." and "V. V." with the text shifted into the wrong lines.
    const QString stranka = QString::fromUtf8(test::precitaj(test::fixture(QStringLiteral("sites/breviar/vespery-2026-08-15.html"))));
    // This fragment has to match the stored page character for character, tags and line break
    // included, because the variants are made by replacing it.
    const QString povodne = QStringLiteral(
        "<br/><b><span class=\"red\">R.</span> Panna Mária je vyvýšená <span class=\"red\">*</span> Nad chóry anjelov. Panna.</b>\n"
        "<br/><b><span class=\"red\">V.</span> Nech je zvelebený Pán, ktorý ju vyvýšil. <span class=\"red\">*</span> Nad chóry "
        "anjelov. Sláva Otcu. Panna.</b>");
    // If the fragment were not found, replace() would change nothing and every variant would be
    // the untouched page, so the test would prove nothing.
    ASSERT_TRUE(stranka.contains(povodne));
    const QStringList podoby = {
        // the mark alone, its text on the next line
        QStringLiteral("<br/><b><span class=\"red\">R.</span></b>\n<br/><b>Panna Mária je vyvýšená <span class=\"red\">*</span> "
                       "Nad chóry anjelov. Panna.</b>\n<br/><b><span class=\"red\">V.</span></b>\n<br/><b>Nech je zvelebený Pán, "
                       "ktorý ju vyvýšil. <span class=\"red\">*</span> Nad chóry anjelov. Sláva Otcu. Panna.</b>"),
        // the mark at the end of the line before
        QStringLiteral("<br/><b>Krátke responzórium <span class=\"red\">R.</span></b>\n<br/><b>Panna Mária je vyvýšená "
                       "<span class=\"red\">*</span> Nad chóry anjelov. Panna. <span class=\"red\">V.</span></b>\n<br/><b>Nech je "
                       "zvelebený Pán, ktorý ju vyvýšil. <span class=\"red\">*</span> Nad chóry anjelov. Sláva Otcu. Panna.</b>"),
    };
    // Cuts out the lines from the heading of the responsory up to, but not including, the next
    // heading. The rest of the page is the same in all variants and would only blur a failure.
    const auto responzorium = [](const QString& text) {
        const QStringList r = text.split(QLatin1Char('\n'));
        const qsizetype od = r.indexOf(QStringLiteral("KRÁTKE RESPONZÓRIUM"));
        return r.mid(od, r.indexOf(QStringLiteral("EVANJELIOVÝ CHVÁLOSPEV")) - od);
    };
    // Each form also with a line break in the source after every mark and between the words:
    // a browser shows it as the original, and the second half must not turn into a verse.
    const auto zalom = [](const QString& html) {
        QString z = html;
        // Blanks inside a tag separate its attributes and are left alone; those in the text become
        // line breaks. "Panna Mária" is split over two lines, while the class attribute of the
        // span is unchanged.
        bool v_znacke = false;
        for (QChar& c : z) {
            if (c == QLatin1Char('<')) v_znacke = true;
            else if (c == QLatin1Char('>')) v_znacke = false;
            else if (c == QLatin1Char(' ') && !v_znacke) c = QLatin1Char('\n');
        }
        return z;
    };
    HtmlDokument dok(stranka);
    const QStringList ocakavane = responzorium(vespery_text_zo_stranky(dok, QDate(2026, 8, 15)));
    // Guards the comparisons below: if the headings were not found, the expected list could be
    // empty and agree with an equally empty result.
    ASSERT_GT(ocakavane.size(), 8);
    // The flag says whether the variant must give the same lines as the original page. The form
    // with the marks at the end of the previous line also brings in an extra heading text, so for
    // it only the doubled marks are ruled out.
    const struct {
        QString podoba;
        bool ako_povodne;
    } pripady[] = {{zalom(povodne), true}, {podoby.at(0), true}, {zalom(podoby.at(0)), true},
                   {podoby.at(1), false}, {zalom(podoby.at(1)), false}};
    for (const auto& [podoba, ako_povodne] : pripady) {
        SCOPED_TRACE(podoba.toStdString());
        // replace() works in place, so each round starts from a fresh copy of the page. Otherwise
        // the fragment would be gone after the first variant.
        HtmlDokument iny(QString(stranka).replace(povodne, podoba));
        const QStringList r = responzorium(vespery_text_zo_stranky(iny, QDate(2026, 8, 15)));
        // Two marks at the start of one line are the sign that a mark was read as the text
        // belonging to the mark before it.
        for (const QString& riadok : r) EXPECT_FALSE(riadok.startsWith(QStringLiteral("V. R.")) || riadok.startsWith(QStringLiteral("V. V.")));
        if (ako_povodne) { EXPECT_EQ(r, ocakavane); }
    }
}

}  // namespace
}  // namespace tobrin
