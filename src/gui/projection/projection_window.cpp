/*
 * Places a borderless window on the chosen monitor and shows a title and a text on it, the text
 * sized to fit and faded in. A new text is cleaned, measured against the free area below the
 * title, set in the background colour and then brought to the target colour by delayed steps.
 * Moves and resizes lead through one delayed call to new wrap, font and layout values, while a
 * change of monitors places the window again and refits the text. These paths share the options,
 * the raw and the cleaned text and the chosen monitor. Both labels must exist before the window is
 * laid out.
 */
#include "gui/projection/projection_window.h"

#include "foundation/guarded.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "gui/projection/projection_label.h"
#include "projection/text_measure.h"
#include "songs/typography.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace tobrin {

namespace {

// Falls back from the widget's own screen to the primary one, and to 1920 x 1080 when Qt reports
// no screen, so callers always have a size to compute with.
QSize velkost_obrazovky(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1920, 1080);
}

// Qt refuses point sizes of zero or less, hence the floor of 1.
QFont font_rozhrania(int velkost) {
    QFont f(font_name_or_default());
    f.setPointSize(std::max(1, velkost));
    f.setBold(true);
    return f;
}

}  // namespace

// Positions are in Qt's common desktop coordinates, so a second monitor may start at x = 1920 or
// at a negative x. With no screens the result is an empty list, not nullopt; nullopt is left to
// other sources, which can say that they have no list.
std::optional<std::vector<Monitor>> ProjectionWindow::monitory_platformy() {
    std::vector<Monitor> out;
    const QScreen* primarny = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        out.push_back({g.x(), g.y(), g.width(), g.height(), s == primarny});
    }
    return out;
}

namespace {

// Only an empty fade speed or text colour is replaced by the struct's default; the other options
// pass through as given. Both the constructor and nastav_moznosti go through here, so moznosti_
// never takes over an empty value for these two.
MoznostiProjekcie doplnene(MoznostiProjekcie m) {
    if (m.fade_speed.isEmpty()) m.fade_speed = MoznostiProjekcie{}.fade_speed;
    if (m.target_text_color.isEmpty()) m.target_text_color = MoznostiProjekcie{}.target_text_color;
    return m;
}

}  // namespace

ProjectionWindow::ProjectionWindow(QWidget* owner, const MoznostiProjekcie& moznosti, ZdrojMonitorov zdroj_monitorov,
                                   bool zobrazit)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      moznosti_(doplnene(moznosti)),
      zdroj_monitorov_(zdroj_monitorov ? std::move(zdroj_monitorov) : ZdrojMonitorov(&monitory_platformy)) {
    setObjectName(QStringLiteral("ProjectionWindow"));
    setWindowTitle(QStringLiteral("Tobrin – projekcia"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // Runs before the labels exist, so it sets only the stored colour and the window palette;
    // update_style checks both label pointers for this reason.
    update_style(BACKGROUND_COLOR);

    guarded(QStringLiteral("ProjectionWindow: ikona"), [&] {
        const QString png = cesty().ICON_PNG;
        if (!png.isEmpty() && QFileInfo::exists(png)) {
            const QIcon icon(png);
            setWindowIcon(icon);
            QGuiApplication::setWindowIcon(icon);
        }
    });

    title_label = new ProjectionLabel(this);
    title_label->setAnchorTop(true);
    // The title starts at a quarter of the text size but not below 18: 100 gives 25, 60 would give
    // 15 and becomes 18.
    title_label->setTextFont(font_rozhrania(std::max(18, moznosti_.font_size / 4)));
    text_label = new ProjectionLabel(this);
    text_label->setTextFont(font_rozhrania(moznosti_.font_size));
    text_label->setWraplength(_compute_wraplength());

    // Comes after both labels are made, because a resize event leads to _rozloz, which uses them
    // without a null check.
    move_and_maximize(zobrazit);

    // Follow monitors plugged in or out during a service.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen*) { _na_zmenu_monitorov(); });
        connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen*) { _na_zmenu_monitorov(); });
    }
}

void ProjectionWindow::nastav_moznosti(const MoznostiProjekcie& moznosti) {
    // Compared before moznosti_ is overwritten, otherwise the old values would be gone. Other
    // options, such as the colour or the fade speed, are only stored here and are read by later
    // calls.
    const bool ina_plocha = moznosti.bottom_margin != moznosti_.bottom_margin ||
                            moznosti.reserved_vertical_ratio != moznosti_.reserved_vertical_ratio;
    moznosti_ = doplnene(moznosti);
    if (!ina_plocha || !text_label) return;
    // A new reserve takes effect at once: the text area shrinks or grows and the text shown
    // is fitted to it again.
    _rozloz();
    if (!current_text_content.isEmpty()) {
        const QString text = raw_text_content;
        // Emptied because update_text returns early when the cleaned text equals the one shown;
        // without this the same text would not be fitted to the new area.
        current_text_content.clear();
        update_text(text);
    }
}

ProjectionWindow::~ProjectionWindow() = default;

void ProjectionWindow::_na_zmenu_monitorov() {
    // The list is settled only after the signal; move on the next pass.
    _odklad_monitorov.schedule(0, [this] {
        guarded(QStringLiteral("ProjectionWindow: zmena monitorov"), [this] {
            move_and_maximize();
            if (!current_text_content.isEmpty()) {
                const QString text = raw_text_content;
                current_text_content.clear();
                update_text(text);  // refit to the new monitor
            }
        });
    });
}

// Fetches the monitor list anew on each call and sets monitor_ only once the window has been
// placed. A failing source, an unavailable list or no pick leaves monitor_ empty, which
// zobrazit_umiestnene takes as the sign to go full screen. With `zobrazit` false the caller has to
// show the window itself.
void ProjectionWindow::move_and_maximize(bool zobrazit) {
    std::optional<std::vector<Monitor>> monitory;
    try {
        monitory = zdroj_monitorov_();
        if (!monitory) log_info(QStringLiteral("move_and_maximize: zoznam monitorov nie je dostupný"));
    } catch (...) {
        log_exception(QStringLiteral("move_and_maximize: zoznam monitorov zlyhal"));
        monitory.reset();
    }
    const auto index = monitory ? vyber_monitor(*monitory, moznosti_.preferred_monitor_index) : std::nullopt;
    if (!index) {
        monitor_.reset();
        if (zobrazit) zobrazit_umiestnene();
        return;
    }
    const Monitor m = (*monitory)[*index];
    try {
        // Qt hides a visible window when its flags change, so the show at the end of this method
        // must stay after this step.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // A window left full screen by an earlier fallback must return to the normal state first,
        // or the geometry set next would not decide its size.
        if (isFullScreen()) showNormal();
        setGeometry(m.x, m.y, std::max(200, m.width), std::max(200, m.height));
        update_style(bg_color_);
        monitor_ = m;
    } catch (...) {
        log_exception(QStringLiteral("move_and_maximize: umiestnenie okna zlyhalo"));
        monitor_.reset();
    }
    if (zobrazit) zobrazit_umiestnene();
}

// With a monitor chosen, a plain show keeps the geometry set by move_and_maximize.
void ProjectionWindow::zobrazit_umiestnene() {
    if (monitor_) {
        try {
            show();
            return;
        } catch (...) {
            log_exception(QStringLiteral("move_and_maximize: umiestnenie okna zlyhalo"));
            monitor_.reset();
        }
    }
    // Without a chosen monitor the whole screen Qt picks.
    guarded(QStringLiteral("move_and_maximize: celá obrazovka zlyhala"), [this] { showFullScreen(); });
}

int ProjectionWindow::_compute_wraplength() const {
    try {
        const QSize obr = velkost_obrazovky(this);
        return vypocitaj_wraplength(width(), height(), obr.width(), obr.height());
    } catch (...) {
        log_exception(QStringLiteral("_compute_wraplength: chyba"));
        return 800;
    }
}

// Stacks the labels: the title takes one line of its font from y = 20, the text the rest down to
// the bottom margin. With a height of 1080, a title line of 40 and a margin of 100, the text
// starts at 60 and is 920 high. Call it again after a change of the title font, since the title's
// height comes from there. Sizes are held at zero when the window is smaller than the margins.
void ProjectionWindow::_rozloz() {
    const int w = width(), h = height();
    const int titul_h = title_label->sizeHint().height();
    title_label->setGeometry(20, 20, std::max(0, w - 40), titul_h);
    const int y = 20 + titul_h;
    text_label->setGeometry(10, y, std::max(0, w - 20), std::max(0, h - y - moznosti_.bottom_margin));
}

void ProjectionWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    _rozloz();
    _on_configure_debounced();
}

// A move can bring the window to another screen, whose size on_configure reads, so it is handled
// like a resize.
void ProjectionWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    _on_configure_debounced();
}

void ProjectionWindow::_on_configure_debounced() {
    _configure_after_id.schedule(RESIZE_DEBOUNCE_MS, [this] { on_configure(); });
}

// The three steps are guarded separately, so a failure in one does not keep the others from
// running.
void ProjectionWindow::on_configure() {
    const QSize obr = velkost_obrazovky(this);
    // A width under 50 counts as not yet laid out and the screen's width stands in: 30 on a 1920
    // screen gives 1920, while 120 is kept and raised to 200.
    const int sirka = std::max(200, width() < 50 ? obr.width() : width());
    guarded(QStringLiteral("on_configure: wraplength zlyhal"),
            [this] { text_label->setWraplength(std::max(100, _compute_wraplength())); });
    guarded(QStringLiteral("on_configure: veľkosť písma zlyhala"),
            [&] { _apply_font_sizes(velkost_po_zmene_okna(moznosti_.font_size > 0 ? moznosti_.font_size : 24, sirka)); });
    guarded(QStringLiteral("on_configure: rozloženie zlyhalo"), [this] { _rozloz(); });
}

void ProjectionWindow::_apply_font_sizes(int main_size) {
    guarded(QStringLiteral("_apply_font_sizes: text"),
            [&] { text_label->setTextFont(font_rozhrania(std::max(PROJEKCIA_MIN_PISMO, main_size))); });
    guarded(QStringLiteral("_apply_font_sizes: titulok"), [&] {
        title_label->setTextFont(font_rozhrania(velkost_titulku(main_size)));
        // The new title font changes the title's height, and with it where the text area begins.
        _rozloz();
    });
}

// Keeps the raw text for later refits and the cleaned text for comparison. When cleaning gives the
// text already shown, it returns without a new fade or signal, though the raw text has been
// updated. Otherwise it fits the text, sets it in the background colour, starts the fade and
// repaints.
void ProjectionWindow::update_text(const QString& text) {
    try {
        raw_text_content = text;
        const QString cisty =
            text_projekcie(text, moznosti_.zobrazovat_znaky_chorov, moznosti_.zobrazovat_specialne_znaky);
        if (cisty == current_text_content) return;
        current_text_content = cisty;

        const QSize obr = velkost_obrazovky(this);
        const int w = width() < 300 ? obr.width() : width();
        const int h = height() < 200 ? obr.height() : height();
        ProjekcnyBox box = projekcny_box(w, h, moznosti_.reserved_vertical_ratio);
        // The text gets what the title and the bottom reserve leave; a fit to the reserved share
        // alone cut the first and the last line under a large bottom reserve.
        _rozloz();
        // With a height of 1080, a title line of 40 and a margin of 100, 920 remain, so a box of
        // 950 is cut to 920 and one of 800 stays. The floor of 1 keeps the height positive when
        // the reserves exceed the window.
        box.vyska = std::max(1, std::min(box.vyska, h - (20 + title_label->sizeHint().height()) - moznosti_.bottom_margin));

        // Made on first use and kept for later texts.
        if (!_proj_test_font) _proj_test_font = merajuci_font(PROJEKCIA_MIN_PISMO);
        // The configured font size is the upper limit of the search, so a short text does not grow
        // beyond it.
        const int odhad = najdi_velkost_pisma(cisty, *_proj_test_font, box.sirka, box.vyska, PROJEKCIA_MIN_PISMO,
                                              std::max(PROJEKCIA_MIN_PISMO, moznosti_.font_size));
        // The last line must be whole, tails and the end mark included, not only its estimate.
        const int velkost =
            dolad_velkost_pisma(cisty, *_proj_test_font, box.sirka, box.vyska, PROJEKCIA_MIN_PISMO, odhad);
        posledna_velkost_ = velkost;

        // A step still pending from the previous text would otherwise colour the new one partway
        // through its own fade.
        _stop_fade_animation(text_label);
        text_label->setText(cisty);
        text_label->setTextFont(font_rozhrania(velkost));
        text_label->setWraplength(box.sirka);
        text_label->setTextColor(QColor(bg_color_));
        text_label->raise();
        emit text_zobrazeny();
    } catch (...) {
        log_exception(QStringLiteral("update_text: chyba pri zobrazení textu"));
    }
    try {
        _animate_fade_in(text_label, 0);
    } catch (...) {
        log_exception(QStringLiteral("Manuálne spustenie fade-in zlyhalo"));
        // The label may still have the background colour, in which it paints no text, so the
        // target colour is set directly.
        const Rgb c = _get_safe_rgb(moznosti_.target_text_color);
        text_label->setTextColor(QColor(c[0], c[1], c[2]));
    }
    // The congregation sees the change now, not after the control window has redrawn its
    // panels in the same pass of the event loop.
    if (isVisible() && updatesEnabled())
        guarded(QStringLiteral("update_text: prekreslenie"), [this] { repaint(); });
}

void ProjectionWindow::update_title(const QString& name) {
    try {
        const Rgb ciel = _get_safe_rgb(moznosti_.target_text_color);
        const QColor ciel_farba(ciel[0], ciel[1], ciel[2]);
        // The same name is skipped only once its colour has reached the target. A changed target
        // colour therefore applies to an unchanged title, and a repeat during a fade starts that
        // fade again.
        if (name == current_title_text && title_label->textColor() == ciel_farba) return;
        current_title_text = name;
        if (name.isEmpty()) {
            _stop_fade_animation(title_label);
            title_label->setText(QString());
            return;
        }
        title_label->setText(name);
        if (moznosti_.fade_enabled) {
            title_label->setTextColor(QColor(bg_color_));
            _animate_fade_in(title_label, 0);
        } else {
            _stop_fade_animation(title_label);
            title_label->setTextColor(ciel_farba);
        }
    } catch (...) {
        log_exception(QStringLiteral("update_title: chyba"));
    }
}

void ProjectionWindow::update_style(const QString& bg_color) {
    try {
        // Stored for update_text and update_title, which set new text in this colour before it
        // fades in.
        bg_color_ = bg_color;
        const QColor bg(bg_color);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, bg);
        setPalette(pal);
        if (text_label) {
            text_label->setTextFont(text_label->textFont());
            text_label->setBackground(bg);
        }
        if (title_label) title_label->setBackground(bg);
    } catch (...) {
        log_exception(QStringLiteral("Chyba pri aktualizácii štýlu (pozadia) projekčného okna"));
    }
}

// Each label has its own delayed call, so the title and the text fade independently. A widget
// other than the title label gets the text's call.
DelayedCall& ProjectionWindow::_fade_call(ProjectionLabel* widget) {
    return widget == title_label ? _odklad_prechodu_titulu : _odklad_prechodu_textu;
}

bool ProjectionWindow::fade_bezi(ProjectionLabel* widget) const {
    return widget == title_label ? _odklad_prechodu_titulu.pending() : _odklad_prechodu_textu.pending();
}

// Sets the colour of one step and schedules the next. With 5 steps, 0 to 3 each schedule a
// successor and 4 ends on the target, after four delays. Step 0 cancels a fade already running on
// the label. The preset and the target are read anew at each step, so changed options act on a
// running fade; if the new preset has fewer steps, the fade ends at once on the target.
void ProjectionWindow::_animate_fade_in(ProjectionLabel* widget, int current_step) {
    if (!widget) return;
    try {
        if (current_step == 0) _stop_fade_animation(widget);
        const FadePreset& preset = fade_preset(moznosti_.fade_speed);
        const Rgb ciel = _get_safe_rgb(moznosti_.target_text_color);
        if (preset.kroky <= 1) {
            widget->setTextColor(QColor(ciel[0], ciel[1], ciel[2]));
            return;
        }
        const Rgb pozadie = _get_safe_rgb(BACKGROUND_COLOR);
        widget->setTextColor(QColor(farba_kroku_fade(ciel, pozadie, current_step, preset.kroky)));
        DelayedCall& call = _fade_call(widget);
        if (current_step < preset.kroky - 1) {
            // The step runs later from the event loop, so the guarded pointer lets it do nothing
            // if the label has been destroyed meanwhile.
            QPointer<ProjectionLabel> w(widget);
            call.schedule(preset.oneskorenie_ms, [this, w, current_step] {
                if (w) _animate_fade_in(w, current_step + 1);
            });
        } else {
            // The exact target, not a mixed colour: update_title compares with it to tell whether
            // the title is finished.
            widget->setTextColor(QColor(ciel[0], ciel[1], ciel[2]));
            call.cancel();
        }
    } catch (...) {
        log_exception(QStringLiteral("Chyba počas behu fade-in animácie"));
        const Rgb ciel = _get_safe_rgb(moznosti_.target_text_color);
        widget->setTextColor(QColor(ciel[0], ciel[1], ciel[2]));
        _stop_fade_animation(widget);
    }
}

// Cancels the pending step only; the label keeps the colour it had reached, so the caller must set
// the one it wants.
void ProjectionWindow::_stop_fade_animation(ProjectionLabel* widget) {
    if (!widget) return;
    guarded(QStringLiteral("_stop_fade_animation: zrušenie zlyhalo"), [&] { _fade_call(widget).cancel(); });
}

}  // namespace tobrin
