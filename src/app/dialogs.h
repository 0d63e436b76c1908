#pragma once
// The operator's dialogs, always owned by the control window (the toolkit's message boxes
// are in gui/kit/message_boxes.cpp). Replaceable so that tests can answer them without a modal loop.
#include <QString>
#include <functional>

class QWidget;

namespace tobrin {

struct Dialogy {
    std::function<void(QWidget* owner, const QString& titul, const QString& text)> info;
    std::function<void(QWidget* owner, const QString& titul, const QString& text)> warning;
    std::function<void(QWidget* owner, const QString& titul, const QString& text)> error;
    std::function<bool(QWidget* owner, const QString& titul, const QString& text)> otazka;  // yes/no
    // Save-file chooser: the chosen path, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& titul, const QString& filter, const QString& navrh)> ulozit_ako;
    // Colour chooser: "#RRGGBB", empty when cancelled.
    std::function<QString(QWidget* owner, const QString& titul, const QString& pociatocna)> vyber_farbu;
    // Folder chooser: the chosen folder, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& titul, const QString& zaciatok)> vyber_priecinok;

    // Message boxes of the toolkit.
    static Dialogy standardne();
};

}  // namespace tobrin
