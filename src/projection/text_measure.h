#pragma once
// Interface font choice and text measurement shared by every font-size search.
#include <QString>

namespace tobrin {

// Interface font family; "Arial" until _inicializovat_fonty chooses it.
QString FONT_NAME();
// FONT_NAME, or "Arial" where it is empty.
QString font_name_or_default();

// Picks the interface family from the installed ones. Run after the application object
// exists and before any widget is created.
void _inicializovat_fonty();

}  // namespace tobrin
