// Readings of the day: extraction from pages, cleaning, and the re-cut into projection blocks.
#include "download/encoding.h"
#include "download/local_server.h"
#include "download/processing_budget.h"
#include "download/readings.h"
#include "download/text_util.h"
#include "foundation/log.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include "download/qt_print.h"
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

using namespace tobrin;

namespace {

// Decodes the bytes as UTF-8 without looking at the charset the page declares, so it suits UTF-8
// fixtures only. The windows-1250 page is therefore served as raw bytes by LokalnyServer in the
// download test.
QString stranka(const QString& meno) {
    return QString::fromUtf8(test::precitaj(test::fixture(meno)));
}

// QString::split keeps empty parts, so a doubled separator shows up as an empty block:
// "a\n\n\n\nb" gives "a", "" and "b". The check for blank blocks in the Sunday test relies on
// this.
QStringList bloky(const QString& text) {
    return text.split(QStringLiteral("\n\n"));
}

TEST(CitaniaExtrakcia, SundayPageGivesSectionsRefrainAndCleanTitle) {
    HtmlDokument dok(stranka(QStringLiteral("download/citania-nedela.html")));
    // The date in the header comes from this argument: the hand-made page prints no day of its
    // own, which PagePrintsItsDay confirms by expecting nullopt for it.
    const QString text = citania_text_zo_stranky(dok, QDate(2026, 1, 25));
    const QStringList r = text.split(QLatin1Char('\n'));
    // Fatal on purpose, because the indexed checks below reach r[6] and would read past the end of
    // a shorter list.
    ASSERT_GE(r.size(), 8);
    // The file opens with a fixed frame: a rule of 60 equals signs, the title, the date, a second
    // rule and a blank line, so the name of the day lands at index 5. subor_citani() builds the
    // same frame by hand for the re-cut tests.
    EXPECT_EQ(r[0], QString(60, QLatin1Char('=')));
    EXPECT_EQ(r[1], QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"));
    EXPECT_EQ(r[2], QStringLiteral("25.01.2026"));
    EXPECT_EQ(r[5], QStringLiteral("3. nedeľa v Cezročnom období"));  // colour initial "Z" removed
    EXPECT_EQ(r[6], QString());
    // The newline on both sides proves that the heading fills a whole line. It is upper-cased
    // together with its verse reference, so "2-4a" becomes "2-4A".
    EXPECT_TRUE(text.contains(QStringLiteral("\nČÍTANIE Z KNIHY NEHEMIÁŠA NEH 8, 2-4A\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nČÍTANIE Z PRVÉHO LISTU SVÄTÉHO APOŠTOLA PAVLA KORINŤANOM\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nČÍTANIE ZO SVÄTÉHO EVANJELIA PODĽA LUKÁŠA\n")));
    EXPECT_EQ(text.count(QStringLiteral("REFRÉN ŽALMU")), 1);
    // The alternative stays inside the refrain's line at this stage. Only uprav_citania_text()
    // splits it into two refrains and drops the closing full stop.
    EXPECT_TRUE(text.contains(QStringLiteral("R.: Tvoje slová, Pane, sú duch a život. alebo Aleluja.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Menu položka")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pánov zákon")));    // psalm text never taken
    EXPECT_FALSE(text.contains(QStringLiteral("poznámka v zátvorke")));
    // On this page the closing quotation mark stands apart from its sentence. Cleaning pulls it up
    // to the end of the previous line, otherwise the projection would get a block holding nothing
    // but a quotation mark.
    EXPECT_TRUE(text.contains(QStringLiteral("ktoré ste práve počuli.“\nPočuli sme slovo Pánovo.")));  // lone quote joined
}

TEST(CitaniaExtrakcia, TitleFallsBackToWeekdayAndRefrainToPlainText) {
    HtmlDokument dok(stranka(QStringLiteral("download/citania-bez-nadpisu.html")));
    // With no heading to read, the title is derived from the date passed in: 14 May 2026 is a
    // Thursday, hence "Štvrtok". A wrong date argument would therefore give a wrong title without
    // any error.
    EXPECT_EQ(_extrahovaj_info_dna_lc_kbs(dok, QDate(2026, 5, 14)), QStringList{QStringLiteral("Štvrtok")});
    const QStringList c = _extrahovaj_vsetky_citania_lc_kbs(dok);
    EXPECT_TRUE(c.contains(QStringLiteral("R.: Pán ho posadil medzi kniežatá svojho ľudu.")));
    EXPECT_TRUE(c.contains(QStringLiteral("ČÍTANIE ZO SKUTKOV APOŠTOLOV")));
}

TEST(CitaniaExtrakcia, PageWithoutReadingsYieldsNothing) {
    HtmlDokument dok(QStringLiteral("<html><body><h2>Nedeľa</h2><p>Žiadne čítania dnes.</p></body></html>"));
    EXPECT_TRUE(_extrahovaj_vsetky_citania_lc_kbs(dok).isEmpty());
    // Without a single reading the result is wholly empty, not a header with nothing under it, so
    // callers can recognise a useless page with isEmpty() alone.
    EXPECT_TRUE(citania_text_zo_stranky(dok, QDate(2026, 1, 4)).isEmpty());
}

TEST(CitaniaExtrakcia, PsalmWithoutFollowingHeadingStopsBeingSkippedAfterFifteenElements) {
    QString html = QStringLiteral("<html><body><h4>Čítanie z Knihy Genezis</h4><p>Na počiatku stvoril Boh nebo a zem.</p>"
                                  "<p>Počuli sme Božie slovo.</p><h4>Responzóriový žalm</h4>");
    // Sixteen verses are one more than the fifteen elements the psalm may swallow. Verse 15 must
    // still be skipped, while the heading after verse 16 must be read again; verse 16 itself lies
    // past the limit and is not checked.
    for (int i = 1; i <= 16; ++i) html += QStringLiteral("<p>Verš žalmu %1</p>").arg(i);
    html += QStringLiteral("<h4>Z listu Rimanom</h4><p>Bratia, radujte sa v Pánovi vždy a všade.</p></body></html>");
    HtmlDokument dok(html);
    const QString text = _extrahovaj_vsetky_citania_lc_kbs(dok).join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("Verš žalmu 15")));
    EXPECT_TRUE(text.contains(QStringLiteral("Z LISTU RIMANOM")));  // rest of the page kept
}

TEST(CitaniaExtrakcia, ReadingHeadings) {
    // A number may stand before the heading or inside it, and a no-break space counts as a blank.
    // Words that merely begin like the Gospel's name, such as "Evanjeliové zvolanie" or
    // "Evanjeliové čítanie", must not open a reading, or the acclamation would be taken for one.
    const std::pair<const char*, bool> pripady[] = {
        {"Čítanie z Knihy proroka Izaiáša", true},  {"1. Čítanie zo Skutkov apoštolov", true},
        {"Evanjelium podľa Marka", true},            {"Evanjelium 2 podľa Jána", true},
        {"Začiatok svätého Evanjelia podľa Jána", true}, {"Pánovo utrpenie podľa Matúša", true},
        {"Responzóriový žalm", false},               {"Evanjeliové zvolanie", false},
        {"Z listu " "\u00a0" "Filipanom", true},     {"Evanjeliové čítanie", false},
    };
    for (const auto& [text, ocakavane] : pripady) EXPECT_EQ(je_nadpis_citania(QString::fromUtf8(text)), ocakavane) << text;
    // The text begins like a heading but is 10 + 150 = 160 characters long. The length rule keeps
    // a paragraph that happens to open with such words from being taken as a heading.
    EXPECT_FALSE(je_nadpis_citania(QStringLiteral("Čítanie z ") + QString(150, QLatin1Char('x'))));
}

TEST(CitaniaCistenie, Cases) {
    // The cases cover entities, zero-width and no-break spaces, blanks around brackets and before
    // "#", and runs of blank lines reduced to one. The last two belong together: a closing mark
    // alone on its line joins the text before it, while an opening mark stays where it is because
    // its sentence follows.
    const std::pair<const char*, const char*> pripady[] = {
        {"", ""},
        {"a&nbsp;b &amp; c", "a b & c"},
        {"Text\u200B s\u00a0\u00a0medzerami\r", "Text s medzerami"},
        {"slovo(zátvorka)ďalej a Ž#1", "slovo (zátvorka) ďalej a Ž #1"},
        {"prvý\n\n \n\n\ndruhý", "prvý\n\ndruhý"},
        {"posledný riadok\n  “  ", "posledný riadok“"},
        {"„\nText", "„\nText"},
    };
    for (const auto& [vstup, vystup] : pripady)
        EXPECT_EQ(_vycisti_text_lc_kbs(QString::fromUtf8(vstup)), QString::fromUtf8(vystup)) << vstup;
}

TEST(CitaniaBloky, SentenceBlocksRespectTheLimit) {
    // The names give the lengths with the final mark included: 179 letters and a full stop make
    // 180, exactly the limit, and v181 is one over it.
    const QString v180 = QString(179, QLatin1Char('a')) + QLatin1Char('.');
    const QString v181 = QString(180, QLatin1Char('b')) + QLatin1Char('.');
    const QString v90 = QString(89, QLatin1Char('c')) + QLatin1Char('.');
    const QString v89 = QString(88, QLatin1Char('d')) + QLatin1Char('?');
    const QString kratka = QStringLiteral("Krátka.");
    struct Pripad {
        QString vstup;
        QStringList ocakavane;
    };
    // v90, one blank and v89 make 90 + 1 + 89 = 180 and just fit. With two blanks they would be
    // 181, so the fifth case proves that blanks are collapsed before measuring. A sentence of 181
    // characters is kept whole in its own block, since cuts fall only between sentences. Blank
    // input gives no block, not an empty one.
    const Pripad pripady[] = {
        {v180 + QLatin1Char(' ') + kratka, {v180, kratka}},
        {v181 + QLatin1Char(' ') + kratka, {v181, kratka}},
        {kratka + QLatin1Char(' ') + v181, {kratka, v181}},
        {v90 + QLatin1Char(' ') + v89, {v90 + QLatin1Char(' ') + v89}},
        {v90 + QStringLiteral("  ") + v89 + QLatin1Char(' ') + kratka, {v90 + QLatin1Char(' ') + v89, kratka}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("Bez bodky na konci"), {QStringLiteral("Bez bodky na konci")}},
    };
    for (const auto& p : pripady) EXPECT_EQ(rozdel_text_na_bloky(p.vstup, 180), p.ocakavane) << p.vstup.left(30).toStdString();
}

// Puts the header of a readings file around the given body lines, so that the re-cut can be tested
// without a page. The date is fixed, which is why tests built on this helper expect 25.01.2026 in
// their output.
QString subor_citani(const QStringList& telo) {
    QStringList r{QString(60, QLatin1Char('=')), QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU"), QStringLiteral("25.01.2026"),
                  QString(60, QLatin1Char('=')), QString()};
    return (r + telo).join(QLatin1Char('\n'));
}

TEST(CitaniaPreProjekciu, RefrainFollowsFirstReadingAndGospelLosesAcclamation) {
    HtmlDokument dok(stranka(QStringLiteral("download/citania-nedela.html")));
    // The whole path from page to projection: the page becomes the text of the file, the text is
    // re-cut, and the result is split into the blocks compared below.
    const QStringList b = bloky(uprav_citania_text(citania_text_zo_stranky(dok, QDate(2026, 1, 25))));
    ASSERT_FALSE(b.isEmpty());
    // The rules of equals signs are gone, and title, date and day share one block because single
    // newlines join them.
    EXPECT_EQ(b[0], QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n25.01.2026\n3. nedeľa v Cezročnom období"));
    const qsizetype prve = b.indexOf(QStringLiteral("Počuli sme Božie slovo."));
    ASSERT_GE(prve, 0);
    // In the file the refrain is one line ending in "alebo Aleluja." Here it becomes two refrains
    // with "Alebo:" between them, both without their full stop, placed right after the first
    // reading's closing phrase. That is the point of the Mass at which the psalm is sung.
    EXPECT_EQ(b.mid(prve + 1, 4), (QStringList{QStringLiteral("REFRÉN ŽALMU"), QStringLiteral("R.: Tvoje slová, Pane, sú duch a život"),
                                              QStringLiteral("Alebo:"), QStringLiteral("R.: Aleluja")}));
    EXPECT_EQ(b.count(QStringLiteral("REFRÉN ŽALMU")), 1);
    // Both readings before the Gospel keep their closing phrase, so the count is two although the
    // refrain follows only the first of them.
    EXPECT_EQ(b.count(QStringLiteral("Počuli sme Božie slovo.")), 2);
    // The file still has "Počuli sme slovo Pánovo." after the Gospel. The re-cut drops that
    // acclamation, so the last block has to end with the Gospel's own text, as checked below.
    EXPECT_FALSE(b.join(QLatin1Char('\n')).contains(QStringLiteral("Pánovo")));
    EXPECT_TRUE(b.contains(QStringLiteral("ČÍTANIE ZO SVÄTÉHO EVANJELIA PODĽA LUKÁŠA")));
    EXPECT_TRUE(b.last().endsWith(QStringLiteral("ktoré ste práve počuli.“")));
    for (const QString& blok : b) EXPECT_FALSE(blok.trimmed().isEmpty());
}

TEST(CitaniaPreProjekciu, LineFilterCases) {
    struct Pripad {
        const char* nazov;
        QStringList telo;
        const char* ma_obsahovat;
        const char* nema_obsahovat;
    };
    // Each case names one text that must survive and one that must vanish. A date line is
    // recognised by the weekday and the month together, so "Nedeľa Božieho slova" stays. Inside a
    // reading nothing is treated as a refrain or an acclamation: its four lines are joined by
    // blanks into a single block of 90 characters, well under the limit.
    const Pripad pripady[] = {
        {"weekday with month name in genitive removed",
         {QStringLiteral("Nedeľa 25. januára 2026"), QStringLiteral("ČÍTANIE Z KNIHY X"), QStringLiteral("Text čítania je tu.")},
         "Text čítania", "januára"},
        {"weekday without month stays",
         {QStringLiteral("Nedeľa Božieho slova"), QStringLiteral("ČÍTANIE Z KNIHY X"), QStringLiteral("Text čítania je tu.")},
         "Nedeľa Božieho slova", "REFRÉN"},
        {"a reading keeps its alleluias and refrain-like lines whole",
         {QStringLiteral("ČÍTANIE Z KNIHY ZJAVENIA APOŠTOLA JÁNA"), QStringLiteral("Prvý riadok."),
          QStringLiteral("Aleluja! Spása, sláva a moc nášmu Bohu."), QStringLiteral("R. A znova povedali."),
          QStringLiteral("Posledný riadok."), QStringLiteral("Počuli sme Božie slovo."), QStringLiteral("EVANJELIUM PODĽA JÁNA"),
          QStringLiteral("Evanjeliový text.")},
         "Prvý riadok. Aleluja! Spása, sláva a moc nášmu Bohu. R. A znova povedali. Posledný riadok.", "REFRÉN"},
        {"an alleluia section is skipped up to the next reading",
         {QString(60, QLatin1Char('-')), QStringLiteral("ALELUJA"), QString(60, QLatin1Char('-')),
          QStringLiteral("Aleluja, aleluja, aleluja. Verš zvolania."), QString(60, QLatin1Char('-')),
          QStringLiteral("EVANJELIUM PODĽA JÁNA"), QString(60, QLatin1Char('-')), QStringLiteral("Evanjeliový text.")},
         "Evanjeliový text.", "Verš zvolania"},
        {"name days dropped, colon spaced",
         {QStringLiteral("meniny: Ján"), QStringLiteral("Poznámka:text"), QStringLiteral("ČÍTANIE Z KNIHY X"),
          QStringLiteral("Text.")},
         "Poznámka: text", "Ján"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        // The whole text is searched, not single blocks, so a case does not depend on where the
        // cuts fall, except that an expected text must not be cut in two.
        const QString v = uprav_citania_text(subor_citani(p.telo));
        EXPECT_TRUE(v.contains(QString::fromUtf8(p.ma_obsahovat))) << v.toStdString();
        EXPECT_FALSE(v.contains(QString::fromUtf8(p.nema_obsahovat))) << v.toStdString();
    }
}

// `zalomena`: the copy of the page with a line break in the source for every blank of its text,
// which a browser shows exactly as the original.
QString citania_stranky(const char* datum, bool zalomena = false) {
    // Both folders use the same file names, so the flag changes only the folder and the date
    // string serves both as the name and as the expected day.
    const QString sada = zalomena ? QStringLiteral("sites/zalomene/lc-kbs") : QStringLiteral("sites/lc-kbs");
    HtmlDokument dok(stranka(QStringLiteral("%1/%2.html").arg(sada, QLatin1String(datum))));
    return citania_text_zo_stranky(dok, QDate::fromString(QLatin1String(datum), Qt::ISODate));
}

// Every real page prints its own day in its heading; the hand-made ones print none.
TEST(CitaniaStranky, PagePrintsItsDay) {
    for (const char* sada : {"sites/lc-kbs", "sites/zalomene/lc-kbs"})
        for (const char* datum : {"2026-02-18", "2026-09-20", "2026-11-29", "2026-12-25"}) {
            SCOPED_TRACE(std::string(sada) + " " + datum);
            const HtmlDokument dok(stranka(QStringLiteral("%1/%2.html").arg(QLatin1String(sada), QLatin1String(datum))));
            // The result is an optional, and an empty one compares unequal to any date. A page
            // whose day is not found therefore fails here without being dereferenced.
            EXPECT_EQ(datum_stranky_lc_kbs(dok), QDate::fromString(QLatin1String(datum), Qt::ISODate));
        }
    for (const char* meno : {"download/citania-nedela.html", "download/citania-bez-nadpisu.html"}) {
        const HtmlDokument dok(stranka(QString::fromUtf8(meno)));
        EXPECT_EQ(datum_stranky_lc_kbs(dok), std::nullopt) << meno;
    }
}

// Every page and its line-broken copy give the same file and the same re-cut: the title, the
// refrain after its red mark and the readings read as one line each.
TEST(CitaniaStranky, LineBreaksInTheSourceAreBlanks) {
    for (const char* datum : {"2026-02-18", "2026-09-20", "2026-11-29", "2026-12-25"}) {
        SCOPED_TRACE(datum);
        const QString text = citania_stranky(datum);
        // Two empty texts would be equal, and the comparison below would then pass without proving
        // anything.
        ASSERT_FALSE(text.isEmpty());
        const QString zalomeny = citania_stranky(datum, true);
        EXPECT_EQ(zalomeny, text);
        EXPECT_EQ(uprav_citania_text(zalomeny), uprav_citania_text(text));
    }
}

// A page's charset that lied shows in the final text only: replacement characters where the
// parser met C1 controls, C1 controls of a text that did not pass the parser, and the pairs of
// UTF-8 read with a single-byte charset.
TEST(CitaniaKodovanie, FinalTextIsCheckedForEveryKindOfMisreading) {
    struct Pripad {
        QString text;
        const char* chyba;  // part of the reason; empty: the text is clean
    };
    // The letter á is stored in UTF-8 as the bytes C3 A1. Read as windows-1250 they show as Ă and
    // ˇ, as ISO-8859-2 as Ă and Ą, as windows-1252 as Ã and ¡. The first two share the leading Ă,
    // so both are reported as windows-1250. The first case guards the other side: typographic
    // quotes, a dash and an ellipsis are legitimate.
    const Pripad pripady[] = {
        {QStringLiteral("Hľadajte najprv Božie kráľovstvo – „myšlienky“ …"), ""},
        {QStringLiteral("my\uFFFDlienky"), "neplatné znaky"},
        {QStringLiteral("my\u009Alienky"), "riadiace znaky"},
        {QStringLiteral("\u0085"), "riadiace znaky"},
        {QStringLiteral("hodĂ­n, bratĹ•ia, sĂşd"), "windows-1250"},
        {QStringLiteral("ĂĄno, ĹĄťastie, sĹž"), "windows-1250"},  // read as ISO-8859-2
        {QStringLiteral("hodÃ­n, svÃ¤tÃ½ Ã¡"), "windows-1252"},
    };
    for (const Pripad& p : pripady) {
        const QString chyba = chyba_dekodovania(p.text);
        if (*p.chyba) {
            EXPECT_TRUE(chyba.contains(QString::fromUtf8(p.chyba))) << p.text.toStdString() << " -> " << chyba.toStdString();
        } else {
            EXPECT_TRUE(chyba.isEmpty()) << p.text.toStdString() << " -> " << chyba.toStdString();
        }
    }
}

// The processing after the transfer has a budget: once it is used up, the extraction ends with
// a reason instead of running on; without a budget (the re-cut of a file) nothing ends it.
TEST(CitaniaRozpocet, ProcessingStopsWhenTheBudgetIsUsedUp) {
    HtmlDokument dok(stranka(QStringLiteral("sites/lc-kbs/2026-12-25.html")));
    // Run once with no budget in force, so that the exception below can only come from the budget
    // and not from the page.
    EXPECT_FALSE(citania_text_zo_stranky(dok, QDate(2026, 12, 25)).isEmpty());
    {
        // The extraction takes no budget argument. The object applies through its lifetime: it
        // limits processing from here to the end of the block, so it has to stay a named local
        // variable.
        const RozpocetSpracovania rozpocet(0.0);
        // With an allowance of zero, zostava_ms() can still return 0 within the first millisecond,
        // and only a negative value means that time has run out. The loop waits for that, and this
        // timer turns an endless wait into a failure after one second.
        QElapsedTimer t;
        t.start();
        while (rozpocet.zostava_ms() >= 0) ASSERT_LT(t.elapsed(), 1000);  // the clock passes its first millisecond
        try {
            (void)citania_text_zo_stranky(dok, QDate(2026, 12, 25));
            ADD_FAILURE() << "spracovanie pokračovalo po vyčerpaní času";
        } catch (const SpracovanieOdmietnute& e) {
            EXPECT_TRUE(e.dovod().contains(QStringLiteral("trvalo príliš dlho"))) << e.dovod().toStdString();
        }
        // An inner budget never extends the outer one.
        const RozpocetSpracovania vnutorny(60.0);
        // Sixty fresh seconds are asked for, yet the remaining time is still negative: the
        // exhausted outer budget wins.
        EXPECT_LT(vnutorny.zostava_ms(), 0);
        EXPECT_THROW(over_cas_spracovania(), SpracovanieOdmietnute);
    }
    // Both budgets went out of scope with the block, so the same check no longer throws and the
    // same document can be processed again to the end.
    EXPECT_NO_THROW(over_cas_spracovania());
    EXPECT_FALSE(uprav_citania_text(citania_text_zo_stranky(dok, QDate(2026, 12, 25))).isEmpty());
}

// The real pages: lines of citania.txt and blocks of its re-cut, in a row.
TEST(CitaniaStranky, RealPagesKeepTheMassesAndCutAfterClosingQuotes) {
    const QString rovna(60, QLatin1Char('='));
    const QString ciara(60, QLatin1Char('-'));
    struct Pripad {
        const char* datum;
        const char* co;
        bool pre_projekciu;
        QStringList za_sebou;  // lines (file) or blocks (re-cut)
    };
    // In the file, headings of Masses stand between rules of equals signs and headings of readings
    // between rules of dashes; in the re-cut both kinds of rule are gone. The cases from September
    // and February fix the place of a cut: quotation marks that close right after the full stop or
    // exclamation mark belong to the sentence that ends there.
    const Pripad pripady[] = {
        {"2026-12-25", "first Mass heading", false,
         {QString(), rovna, QStringLiteral("VO SVÄTEJ NOCI"), rovna, QString(), ciara,
          QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 9, 1-3. 5-6")}},
        {"2026-12-25", "second Mass heading after the first Mass's Gospel", false,
         {QStringLiteral("Počuli sme slovo Pánovo."), QString(), rovna, QStringLiteral("NA ÚSVITE"), rovna, QString(), ciara,
          QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 62, 11-12")}},
        {"2026-12-25", "third Mass heading", false,
         {rovna, QStringLiteral("POČAS DŇA"), rovna, QString(), ciara, QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 52, 7-10")}},
        {"2026-12-25", "the shorter Gospel", false,
         {QStringLiteral("Počuli sme slovo Pánovo."), QString(), ciara, QStringLiteral("ALEBO KRATŠIE"), ciara, QString(), ciara,
          QStringLiteral("ZAČIATOK SVÄTÉHO EVANJELIA PODĽA JÁNA JN 1, 1-5. 9-14")}},
        {"2026-12-25", "Mass headings in the re-cut", true,
         {QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n25.12.2026\nPRIKÁZANÁ SLÁVNOSŤ: Narodenie Pána (slávnosť)"),
          QStringLiteral("VO SVÄTEJ NOCI"), QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 9, 1-3. 5-6")}},
        {"2026-12-25", "the Night Gospel ends before the Dawn Mass", true,
         {QStringLiteral("NA ÚSVITE"), QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 62, 11-12")}},
        {"2026-12-25", "the Day Mass", true,
         {QStringLiteral("POČAS DŇA"), QStringLiteral("ČÍTANIE Z KNIHY PROROKA IZAIÁŠA IZ 52, 7-10")}},
        {"2026-12-25", "the choice between Gospels", true,
         {QStringLiteral("Jednorodený Boh, ktorý je v lone Otca, ten o ňom priniesol zvesť."), QStringLiteral("ALEBO KRATŠIE"),
          QStringLiteral("ZAČIATOK SVÄTÉHO EVANJELIA PODĽA JÁNA JN 1, 1-5. 9-14")}},
        {"2026-09-20", "a sentence ends after its closing quotation mark", true,
         {QStringLiteral("Keď vyšiel okolo piatej popoludní a našiel iných postávať, povedal im: ‚Čo tu nečinne stojíte celý "
                         "deň?‘ Vraveli mu: ‚Nik nás nenajal.‘ Povedal im: ‚Choďte aj vy do mojej vinice!‘"),
          QStringLiteral("Keď sa zvečerilo, povedal pán vinice svojmu správcovi: ‚Zavolaj robotníkov a vyplať im mzdu, "
                         "počnúc poslednými až po prvých!‘")}},
        {"2026-09-20", "the Gospel's last block", true,
         {QStringLiteral("Alebo nesmiem so svojím robiť, čo chcem? Či na mňa zazeráš preto, že som dobrý?‘ Tak budú poslední "
                         "prvými a prví poslednými.“")}},
        {"2026-02-18", "closing quotation mark before the next sentence", true,
         {QStringLiteral("Kňazi, Pánovi služobníci, nech plačú medzi predsieňou a oltárom a nech hovoria: „Zľutuj sa, Pane, nad "
                         "svojím ľudom a nevystavuj potupe svoje dedičstvo; nech nepanujú nad ním národy.“"),
          QStringLiteral("Prečo by sa malo vravieť medzi národmi: „Kdeže je ich boh?“ A Pán sa rozhorlil za svoju krajinu a "
                         "zľutoval sa nad svojím ľudom.")}},
    };
    // The line-broken copies go through the same expectations, so a difference in source layout
    // cannot shift a heading or a cut.
    for (const bool zalomena : {false, true}) {
        for (const auto& p : pripady) {
            SCOPED_TRACE(std::string(p.datum) + ": " + p.co + (zalomena ? " (line-broken source)" : ""));
            const QString subor = citania_stranky(p.datum, zalomena);
            ASSERT_FALSE(subor.isEmpty());
            if (p.pre_projekciu) {
                const QStringList b = bloky(uprav_citania_text(subor));
                // Only the first occurrence is compared, so the first block of a case has to be
                // unique in the re-cut, or be the one meant. mid() clips at the end of the list,
                // and a run of blocks that is too short then fails as unequal.
                const qsizetype k = b.indexOf(p.za_sebou.first());
                ASSERT_GE(k, 0) << b.join(QStringLiteral("\n\n")).toStdString();
                EXPECT_EQ(b.mid(k, p.za_sebou.size()), p.za_sebou);
            } else {
                EXPECT_TRUE(subor.contains(p.za_sebou.join(QLatin1Char('\n')))) << subor.toStdString();
            }
        }
    }
}

// Every block of the re-cut keeps within the limit unless it is one sentence.
TEST(CitaniaStranky, LongBlocksAreSingleSentences) {
    // A place where a cut was possible: a final mark, any closing quotation marks, then white
    // space. The full stop at the very end of a block has no white space after it, so a block of
    // one sentence does not match.
    static const QRegularExpression koniec_vety(QStringLiteral("[.!?][“”‘’\"']*\\s"));
    for (const char* datum : {"2026-02-18", "2026-09-20", "2026-11-29", "2026-12-25"}) {
        SCOPED_TRACE(datum);
        for (const QString& b : bloky(uprav_citania_text(citania_stranky(datum))))
            if (dlzka_znakov(b) > 180) { EXPECT_FALSE(b.contains(koniec_vety)) << b.toStdString(); }
    }
}

TEST(CitaniaPreProjekciu, SurplusRefrainsAreAppendedAtTheEnd) {
    // One reading but two refrains. The first goes after the reading's closing phrase; the second
    // finds no further Mass to belong to and is put at the end instead of being lost.
    const QString v = uprav_citania_text(subor_citani(
        {QStringLiteral("PRVÉ ČÍTANIE"), QStringLiteral("Text prvého čítania."), QStringLiteral("Počuli sme Božie slovo."),
         QString(60, QLatin1Char('-')), QStringLiteral("REFRÉN ŽALMU"), QString(60, QLatin1Char('-')),
         QStringLiteral("R.: Prvý refrén."), QString(), QString(60, QLatin1Char('-')), QStringLiteral("REFRÉN ŽALMU"),
         QString(60, QLatin1Char('-')), QStringLiteral("R.: Druhý refrén.")}));
    const QStringList b = bloky(v);
    ASSERT_GE(b.size(), 5);
    // Each refrain brings its own heading, so the two refrains take four blocks, and the closing
    // phrase before them makes five.
    EXPECT_EQ(b.mid(b.size() - 5), (QStringList{QStringLiteral("Počuli sme Božie slovo."), QStringLiteral("REFRÉN ŽALMU"),
                                               QStringLiteral("R.: Prvý refrén"), QStringLiteral("REFRÉN ŽALMU"),
                                               QStringLiteral("R.: Druhý refrén")}));
}

TEST(CitaniaPreProjekciu, ClosingQuoteStaysWithItsReading) {
    // The closing mark comes between the reading's text and its closing phrase. It has to join the
    // sentence before it, and must neither form a block of its own nor slide into the phrase.
    const QString v = uprav_citania_text(subor_citani({QStringLiteral("ČÍTANIE Z KNIHY X"), QStringLiteral("On povedal: „Poď."),
                                                       QStringLiteral("”"), QStringLiteral("Počuli sme Božie slovo.")}));
    const QStringList b = bloky(v);
    EXPECT_TRUE(b.contains(QStringLiteral("On povedal: „Poď.”"))) << v.toStdString();
    EXPECT_EQ(b.last(), QStringLiteral("Počuli sme Božie slovo."));
}

TEST(CitaniaPreProjekciu, SeveralMassesGetOneRefrainEach) {
    // Two Masses, each with two readings and a Gospel, and both refrains only after the last
    // Gospel. The re-cut has to work out from the order of the readings where each Mass begins.
    QStringList telo;
    for (int omsa = 1; omsa <= 2; ++omsa) {
        telo << QStringLiteral("ČÍTANIE Z KNIHY PROROKA %1").arg(omsa) << QStringLiteral("Text prvej omše %1.").arg(omsa)
             << QStringLiteral("Počuli sme Božie slovo.") << QStringLiteral("ČÍTANIE Z LISTU %1").arg(omsa)
             << QStringLiteral("Druhé čítanie omše %1.").arg(omsa) << QStringLiteral("Počuli sme Božie slovo.")
             << QStringLiteral("ČÍTANIE ZO SVÄTÉHO EVANJELIA PODĽA LUKÁŠA") << QStringLiteral("Evanjelium omše %1.").arg(omsa);
    }
    telo << QStringLiteral("REFRÉN ŽALMU") << QStringLiteral("R.: Refrén jeden.") << QStringLiteral("REFRÉN ŽALMU")
         << QStringLiteral("R.: Refrén dva.");
    const QStringList b = bloky(uprav_citania_text(subor_citani(telo)));
    const qsizetype r1 = b.indexOf(QStringLiteral("R.: Refrén jeden"));
    const qsizetype r2 = b.indexOf(QStringLiteral("R.: Refrén dva"));
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, r1);
    // Going back from a refrain: one block is its heading, two is the closing phrase, three is the
    // reading's text. Finding the first reading there shows that the refrain was not put after the
    // second reading of the same Mass.
    EXPECT_EQ(b[r1 - 3], QStringLiteral("Text prvej omše 1."));
    EXPECT_EQ(b[r2 - 3], QStringLiteral("Text prvej omše 2."));
}

TEST(CitaniaPreProjekciu, FileIsRewrittenInPlaceAndMissingFileReported) {
    QTemporaryDir dir;
    const QString cesta = dir.filePath(QStringLiteral("citania.txt"));
    // The returned optional holds the error message, and nullopt stands for success, so a value
    // here means failure.
    EXPECT_EQ(upravit_citania_pre_projekciu(cesta), std::optional<QString>(QStringLiteral("Súbor citania.txt neexistuje.")));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(subor_citani({QStringLiteral("ČÍTANIE Z KNIHY X"), QStringLiteral("Veta jedna. Veta dva.")}).toUtf8());
    f.close();
    EXPECT_EQ(upravit_citania_pre_projekciu(cesta), std::nullopt);
    // The two sentences share a block because together they are far below the limit. The rules of
    // the header are removed, and the file ends without a newline.
    EXPECT_EQ(QString::fromUtf8(test::precitaj(cesta)),
              QStringLiteral("ČÍTANIA NA SVÄTÚ OMŠU\n25.01.2026\n\nČÍTANIE Z KNIHY X\n\nVeta jedna. Veta dva."));
}

// The download itself against a local server.
class CitaniaStiahnutie : public ::testing::Test {
protected:
    void SetUp() override {
        // Waits between repeated requests are recorded instead of slept through, so the case with
        // three 503 answers does not slow the test down. The lambda holds this fixture, which is
        // why TearDown replaces it before the fixture is destroyed.
        nastav_funkciu_cakania([this](double s) { cakania.push_back(s); });
        ASSERT_TRUE(dir.isValid());
        vystup = dir.filePath(QStringLiteral("citania.txt"));
    }
    void TearDown() override { nastav_funkciu_cakania({}); }
    // Points the download at the local server instead of the real site and limits how long a
    // request may hang.
    VolbyStahovania volby(const test::LokalnyServer& s) const {
        VolbyStahovania v;
        v.base_url = s.base_url();
        v.timeouty = HttpTimeouty{2.0, 5.0};
        return v;
    }
    QTemporaryDir dir;
    QString vystup;
    std::vector<double> cakania;
};

TEST_F(CitaniaStiahnutie, Windows1250PageIsDecodedByItsMetaCharset) {
    const QByteArray telo = test::precitaj(test::fixture(QStringLiteral("download/citania-1250.html")));
    // The header names no charset, so the download has to find windows-1250 in the page's own meta
    // tag. The handler uses telo by reference, and telo is declared before the server and so
    // outlives it.
    test::LokalnyServer server([&](const httplib::Request& req, httplib::Response& res, int) {
        EXPECT_NE(req.get_header_value("User-Agent").find(" Tobrin/3.2 citania"), std::string::npos);
        res.set_content(telo.toStdString(), "text/html");
    });
    VysledokStahovania v;
    ASSERT_TRUE(stiahni_citania_z_lc_kbs(QDate(2026, 4, 13), vystup, volby(server), &v));
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.status, 200);
    EXPECT_EQ(v.kodovanie.toLower(), QStringLiteral("windows-1250"));
    const QString text = QString::fromUtf8(test::precitaj(vystup));
    EXPECT_TRUE(text.contains(QStringLiteral("Pondelok 2. veľkonočného týždňa")));
    EXPECT_TRUE(text.contains(QStringLiteral("Barnabáš ľudu hlásali")));
}

TEST_F(CitaniaStiahnutie, FailuresLeaveTheExistingFileAlone) {
    struct Pripad {
        const char* nazov;
        int status;
        std::string telo;
        size_t poziadavky;
        ChybaStahovania chyba;
        const char* text_chyby;
    };
    // The number of requests shows what is worth repeating: a 503 is tried three times, a 404
    // once, and a page that arrived but is unusable once as well. The last case is a complete,
    // valid page that is refused only because it prints 20 September while 25 January was asked
    // for.
    const Pripad pripady[] = {
        {"404", 404, "nič", 1, ChybaStahovania::Http, "server vrátil HTTP 404"},
        {"503 each time", 503, "nič", 3, ChybaStahovania::Http, "server vrátil HTTP 503"},
        {"empty body", 200, "", 1, ChybaStahovania::Obsah, "stránka neobsahuje čítania"},
        {"unexpected layout", 200, "<html><body><div>Údržba stránky</div></body></html>", 1, ChybaStahovania::Obsah,
         "stránka neobsahuje čítania"},
        {"text too short", 200, "<html><body><h4>Čítanie z Knihy X</h4><p>Krátky text čítania.</p></body></html>", 1,
         ChybaStahovania::Obsah, "stránka neobsahuje čítania"},
        {"page of another day", 200, test::precitaj(test::fixture(QStringLiteral("sites/lc-kbs/2026-09-20.html"))).toStdString(), 1,
         ChybaStahovania::Obsah, "stránka obsahuje texty na iný deň (20. 9. 2026), nie na 25. 1. 2026"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazov);
        // The old content is written anew for each case, so every case proves by itself that a
        // failed download did not touch it.
        QFile f(vystup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pôvodný obsah");
        f.close();
        test::LokalnyServer server([&](const httplib::Request&, httplib::Response& res, int) {
            res.status = p.status;
            res.set_content(p.telo, "text/html; charset=utf-8");
        });
        VysledokStahovania v;
        EXPECT_FALSE(stiahni_citania_z_lc_kbs(QDate(2026, 1, 25), vystup, volby(server), &v));
        EXPECT_EQ(v.chyba, p.chyba);
        EXPECT_EQ(v.text_chyby, QString::fromUtf8(p.text_chyby));
        // Attempts are reported only for transfer failures. When the page arrived and its content
        // was refused, the count stays 0 although one request was made.
        EXPECT_EQ(v.pokusy, p.chyba == ChybaStahovania::Obsah ? 0 : static_cast<int>(p.poziadavky));
        EXPECT_EQ(test::precitaj(vystup), QByteArray("pôvodný obsah"));
        EXPECT_EQ(server.poziadavky().size(), p.poziadavky);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
    }
}

}  // namespace
