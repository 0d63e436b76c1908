// A phone's message, whatever it holds: parsed into one known message or refused with a
// reason, never more than one action, never an action's text longer than allowed.
#include "fuzz_support.h"

#include "remote/remote_protocol.h"

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2 * MAX_VELKOST_SPRAVY) return -1;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SpravaKlienta s = rozober_spravu(text);
    if (text.size() > MAX_VELKOST_SPRAVY && !std::holds_alternative<ChybnaSprava>(s))
        fuzz::porusenie("príliš dlhá správa prijatá", QString::number(text.size()));
    if (const auto* ch = std::get_if<ChybnaSprava>(&s); ch && ch->dovod.isEmpty())
        fuzz::porusenie("odmietnutie bez dôvodu", QString::fromUtf8(text.left(200)));
    if (const auto* a = std::get_if<SpravaAkcie>(&s)) {
        if (a->druh == DruhAkcie::Nacitat && (a->text.isEmpty() || a->text.size() > MAX_DLZKA_TEXTU_NACITANIA))
            fuzz::porusenie("text načítania mimo hraníc", a->text);
        if (a->druh != DruhAkcie::Nacitat && !a->text.isEmpty())
            fuzz::porusenie("akcia s textom", a->text);
    }
    if (const auto* p = std::get_if<SpravaPrihlasenia>(&s); p && p->token.size() > 128)
        fuzz::porusenie("príliš dlhý token", QString::number(p->token.size()));
    return 0;
}
