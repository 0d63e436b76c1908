#pragma once
// Internal: the constant tables of the calendar, kept apart from the rules that read them.
// Texts are UTF-8 literals; the reading functions turn them into QString once.
#include <span>

namespace tobrin::detail {

struct KodNazovZaznam {
    const char* kod;
    const char* nazov;   // nullptr: the code maps to nothing
};

// Date rule of an own-code row or a transferred solemnity.
enum class PravidloDatumu { ziadne, zvestovanie, jozef, jan, peter_pavol, pocatie };

struct VlastnyKodZaznam {
    int mesiac;
    int den;
    const char* kod;
    const char* nazov;
    const char* stupen;
    PravidloDatumu pravidlo;
};

struct PresunZaznam {
    const char* kod;
    int mesiac;
    int den;
    PravidloDatumu pravidlo;
    const char* na_sablona;
    const char* z_text;
};

struct PiesneZaznam {
    const char* uvodny = nullptr;   // nullptr in every field: no entry in this version
    const char* ofertorium = nullptr;
    const char* prijimanie = nullptr;
    const char* kant = nullptr;
    const char* po_omsi = nullptr;
};

enum class Vigilia { neuvedena, ano, nie };

struct DirektoriumZaznam {
    const char* obdobie;
    const char* den;
    const char* stupen;
    Vigilia vigilia;
    const char* poznamka;
    PiesneZaznam a;
    PiesneZaznam b;
};

extern const std::span<const KodNazovZaznam> DATA_LITURGICKE_CASTI;
extern const std::span<const KodNazovZaznam> DATA_POHYBLIVE_NAZVY_PRE_HLAVICKU;
extern const std::span<const char* const> DATA_STUPEN_OVERRIDE;

extern const std::span<const VlastnyKodZaznam> DATA_PEVNE_SLAVENIA_S_VLASTNYM_KODOM;
extern const std::span<const char* const> DATA_SVIATKY_PANA_S_PREDNOSTOU_V_NEDELU;
extern const std::span<const char* const> DATA_OSOBITNE_DNI_S_PREDNOSTOU_V_NEDELU;
extern const std::span<const PresunZaznam> DATA_PRESUNUTE_SLAVNOSTI;

extern const std::span<const DirektoriumZaznam> DATA_DIREKTORIUM;
// Irregular part of the code -> day-name map (the numbered Sundays are regular).
extern const std::span<const KodNazovZaznam> DATA_DIREKTORIUM_MAP;

}  // namespace tobrin::detail
