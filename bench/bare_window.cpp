// The floor the side-by-side benchmark measures Tobrin against: a QMainWindow with one label,
// shown at once. With --klavesy it also shows a label full screen on the second monitor, white
// on black like a stanza, whose text changes on every arrow key pressed in the main window; a
// typed digit appears in the main window's label, so the first typed number can be timed too.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

namespace {

const char* const STROFY[2] = {
    "Pane, zmiluj sa nad nami\nKriste, zmiluj sa nad nami\nPane, zmiluj sa nad nami\nAmen",
    "Sláva Otcu i Synu\ni Duchu Svätému\nako bolo na počiatku\nteraz i vždycky",
};

class HoleOkno : public QMainWindow {
public:
    explicit HoleOkno(QLabel* druhy) : druhy_(druhy) {
        stitok_ = new QLabel(QStringLiteral("Holé okno Qt"), this);
        setCentralWidget(stitok_);
        setWindowTitle(QStringLiteral("Hole okno Qt"));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!e->text().isEmpty() && e->text().at(0).isDigit()) {
            stitok_->setText(stitok_->text() + e->text());
            return;
        }
        if (druhy_ && (e->key() == Qt::Key_Right || e->key() == Qt::Key_Left)) {
            strofa_ ^= 1;
            druhy_->setText(QString::fromUtf8(STROFY[strofa_]));
            return;
        }
        QMainWindow::keyPressEvent(e);
    }

private:
    QLabel* stitok_ = nullptr;
    QLabel* druhy_ = nullptr;
    int strofa_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel* druhy = nullptr;
    if (app.arguments().contains(QStringLiteral("--klavesy")) && QGuiApplication::screens().size() > 1) {
        druhy = new QLabel(QString::fromUtf8(STROFY[0]));
        druhy->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        druhy->setAttribute(Qt::WA_ShowWithoutActivating);
        druhy->setAlignment(Qt::AlignCenter);
        druhy->setStyleSheet(QStringLiteral("background: black; color: white;"));
        QFont f = druhy->font();
        f.setPointSize(48);
        f.setBold(true);
        druhy->setFont(f);
        druhy->setWindowTitle(QStringLiteral("Hole okno Qt - druhy monitor"));
        druhy->setGeometry(QGuiApplication::screens().at(1)->geometry());
        druhy->show();
    }
    HoleOkno okno(druhy);
    okno.show();
    const int rc = app.exec();
    delete druhy;
    return rc;
}
