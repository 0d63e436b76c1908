// "Príprava omše" on the offscreen platform: the rows it shows, what Enter, a double click,
// "Pripraviť" and the collection button hand to the application, and what the downloads it
// starts say without internet.
#include "foundation/worker_pool.h"
#include "gui/download/download_dialogs.h"
#include "gui/preparation/preparation_window.h"
#include "support/test_env.h"
#include "support/worker_gate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace tobrin;

namespace {

class OknoPripravy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* meno : {"286.txt", "248.txt", "330.txt"}) zapis(QString::fromUtf8(meno), "x\n");
    }
    void TearDown() override { delete okno.data(); }

    void zapis(const QString& meno, const QByteArray& obsah) {
        QFile f(dir.filePath(meno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    }

    PripravaOmseOkno* otvor(const QDateTime& teraz) {
        SluzbyPripravy s;
        s.priecinok = [this] { return dir.path(); };
        s.filter = [] { return QString(); };
        s.verzia = [] { return QStringLiteral("A"); };
        s.teraz = [teraz] { return teraz; };
        s.nacitat = [this](const PolozkaPripravy& p) { nacitane << p.kod + QLatin1Char('|') + p.vstup; };
        s.stiahnut_citania = [this](const QDate& d, std::function<void()> hotovo) {
            stiahnute << QStringLiteral("citania ") + d.toString(Qt::ISODate);
            dokoncit_citania = std::move(hotovo);
            return true;
        };
        s.stiahnut_vespery = [this](const QDate& d, std::function<void()>) {
            stiahnute << QStringLiteral("vespery ") + d.toString(Qt::ISODate);
            return true;
        };
        s.otvorit_zbierku = [this](const QString& kluc, int rok) { zbierky << kluc + QLatin1Char(' ') + QString::number(rok); };
        okno = new PripravaOmseOkno(nullptr, std::move(s));
        okno->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno));
        return okno;
    }

    int riadok(const QString& popis) const {
        for (int i = 0; i < okno->riadky()->topLevelItemCount(); ++i)
            if (okno->riadky()->topLevelItem(i)->text(0) == popis) return i;
        return -1;
    }
    QString stav(const QString& popis) const { return okno->riadky()->topLevelItem(riadok(popis))->text(3); }

    void enter_na(const QString& popis) {
        okno->riadky()->setFocus();
        okno->riadky()->setCurrentItem(okno->riadky()->topLevelItem(riadok(popis)));
        QTest::keyClick(okno->riadky(), Qt::Key_Return);
    }

    QTemporaryDir dir;
    QPointer<PripravaOmseOkno> okno;
    QStringList nacitane, stiahnute, zbierky;
    std::function<void()> dokoncit_citania;
};

TEST_F(OknoPripravy, OpensOnTheComingSundayWithItsRowsInWordsAndSigns) {
    otvor(QDateTime(QDate(2026, 9, 19), QTime(16, 30)));  // Saturday evening
    EXPECT_EQ(okno->datum()->date(), QDate(2026, 9, 20));
    EXPECT_FALSE(okno->omsa()->isVisible());
    EXPECT_TRUE(okno->nazov_dna()->text().contains(QStringLiteral("cyklus A")));
    QStringList casti;
    for (int i = 0; i < okno->riadky()->topLevelItemCount(); ++i) casti << okno->riadky()->topLevelItem(i)->text(0);
    EXPECT_EQ(casti, (QStringList{QStringLiteral("Deň"), QStringLiteral("Úvodný spev"), QStringLiteral("Čítania"),
                                  QStringLiteral("Žalm"), QStringLiteral("Obetovanie"), QStringLiteral("Prijímanie"),
                                  QStringLiteral("Poďakovanie"), QStringLiteral("Záverečný spev"), QStringLiteral("Vešpery")}));
    EXPECT_TRUE(stav(QStringLiteral("Úvodný spev")).startsWith(QStringLiteral("✔ pripravené")));
    EXPECT_TRUE(stav(QStringLiteral("Záverečný spev")).startsWith(QStringLiteral("✖ chýba")));
    EXPECT_TRUE(stav(QStringLiteral("Čítania")).contains(QStringLiteral("citania.txt")));
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("čítania")));
}

TEST_F(OknoPripravy, EnterAndDoubleClickLoadAFoundRowOnly) {
    zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    enter_na(QStringLiteral("Prijímanie"));
    enter_na(QStringLiteral("Žalm"));
    enter_na(QStringLiteral("Záverečný spev"));  // 302 is missing: nothing to load
    enter_na(QStringLiteral("Deň"));
    auto* t = okno->riadky();
    QTreeWidgetItem* uvod = t->topLevelItem(riadok(QStringLiteral("Úvodný spev")));
    t->scrollToItem(uvod);
    const QPoint p = t->visualItemRect(uvod).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(nacitane, (QStringList{QStringLiteral("248|"), QStringLiteral("25C2|A: "), QStringLiteral("286|")}));
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("nie je čo načítať")));
}

TEST_F(OknoPripravy, PripravitFetchesOnlyWhatIsNotReadyAndShowsTheResult) {
    zapis(QStringLiteral("vespery.txt"), "VEŠPERY  –  VEČERNÁ CHVÁLA\n20.09.2026\n\n[L] Text\n");
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    ASSERT_TRUE(okno->tlacidlo_pripravit()->isEnabled());
    QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
    EXPECT_EQ(stiahnute, QStringList{QStringLiteral("citania 2026-09-20")});
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("Sťahujem")));

    // The runner wrote the file and reports back: the row turns ready.
    zapis(QStringLiteral("citania.txt"), "ČÍTANIA NA SVÄTÚ OMŠU\n20.09.2026\n\nText.\n");
    ASSERT_TRUE(dokoncit_citania);
    dokoncit_citania();
    EXPECT_TRUE(stav(QStringLiteral("Čítania")).startsWith(QStringLiteral("✔ pripravené")));
}

// "Pripraviť" starts the readings and the vespers together; without internet the operator is
// told so once, not once for each.
TEST_F(OknoPripravy, PripravitWithoutInternetSaysSoOnce) {
    QWidget hlavne;
    hlavne.show();
    WorkerPool pool(2, QStringLiteral("TobrinDL"));
    ZamkyStahovania zamky;
    QStringList spravy;
    ZavislostiStahovania z;
    z.hlavne_okno = &hlavne;
    z.pool = &pool;
    z.zamky = &zamky;
    z.zatvara_sa = [] { return false; };
    z.priecinok_piesni = [this] { return dir.path(); };
    z.spravy.info = [&spravy](QWidget*, const QString& t, const QString&) { spravy << t; };
    z.spravy.error = z.spravy.info;
    z.spravy.otazka = [](QWidget*, const QString&, const QString&) { return true; };
    z.test_internetu = [] { return false; };
    StahovanieDialogy dialogy(z);

    SluzbyPripravy s;
    s.priecinok = [this] { return dir.path(); };
    s.filter = [] { return QString(); };
    s.verzia = [] { return QStringLiteral("A"); };
    s.teraz = [] { return QDateTime(QDate(2026, 9, 20), QTime(8, 0)); };
    s.stiahnut_citania = [&dialogy](const QDate& d, std::function<void()> hotovo) {
        return dialogy.stiahnut_citania(d, std::move(hotovo));
    };
    s.stiahnut_vespery = [&dialogy](const QDate& d, std::function<void()> hotovo) {
        return dialogy.aktualizovat_vespery_gui(d, std::move(hotovo));
    };
    okno = new PripravaOmseOkno(nullptr, std::move(s));
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
    EXPECT_TRUE(okno->suhrn()->text().contains(QStringLiteral("čítania, vešpery")));  // both started
    ASSERT_TRUE(test::pockaj([&] { return !zamky.nieco_bezi(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spravy, QStringList{QString::fromUtf8(TEXT_BEZ_INTERNETU_TITUL)});

    // A later attempt is a new one: it says so again.
    QTest::mouseClick(okno->tlacidlo_pripravit(), Qt::LeftButton);
    ASSERT_TRUE(test::pockaj([&] { return spravy.size() == 2 && !zamky.nieco_bezi(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spravy.size(), 2);
    delete okno.data();
    EXPECT_TRUE(pool.ukonci(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
}

TEST_F(OknoPripravy, MissingPsalmNamesItsCollectionAndOpensItForTheRightYear) {
    otvor(QDateTime(QDate(2026, 9, 20), QTime(8, 0)));
    ASSERT_TRUE(okno->tlacidlo_zbierky()->isVisible());
    EXPECT_TRUE(okno->zalm()->text().contains(QStringLiteral("25C2.txt")));
    EXPECT_TRUE(okno->zalm()->text().contains(QStringLiteral("2026")));
    QTest::mouseClick(okno->tlacidlo_zbierky(), Qt::LeftButton);
    EXPECT_EQ(zbierky, QStringList{QStringLiteral("cezrocne-tyzdne 2026")});
    EXPECT_TRUE(stiahnute.isEmpty());  // nothing runs without the operator's click in that dialog

    zapis(QStringLiteral("25C2.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2026/25C2.txt"))));
    okno->obnov();
    EXPECT_FALSE(okno->tlacidlo_zbierky()->isVisible());
}

TEST_F(OknoPripravy, ChristmasChoosesTheMassAndItsPsalmEntry) {
    zapis(QStringLiteral("1VI.txt"), test::precitaj(test::fixture(QStringLiteral("refreny/2025/1VI.txt"))));
    otvor(QDateTime(QDate(2025, 12, 24), QTime(20, 0)));  // Christmas Eve: the night Mass comes next
    EXPECT_EQ(okno->datum()->date(), QDate(2025, 12, 25));
    ASSERT_TRUE(okno->omsa()->isVisible());
    EXPECT_EQ(okno->omsa()->count(), 3);
    EXPECT_EQ(okno->omsa()->currentIndex(), 0);
    enter_na(QStringLiteral("Žalm"));
    okno->omsa()->setCurrentIndex(2);
    emit okno->omsa()->activated(2);
    enter_na(QStringLiteral("Žalm"));
    enter_na(QStringLiteral("Úvodný spev"));  // 42 is missing
    EXPECT_EQ(nacitane, (QStringList{QStringLiteral("1VI|25.1 "), QStringLiteral("1VI|25.3 ")}));

    // Another date: one Mass, no choice.
    okno->nastav_datum(QDate(2025, 12, 28));
    EXPECT_FALSE(okno->omsa()->isVisible());
}

}  // namespace
