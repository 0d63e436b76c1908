/*
 * Keeps a per-thread chain of time budgets: the constructor pushes one, the destructor pops it,
 * and over_cas_spracovania polls the innermost.
 */
#include "download/processing_budget.h"

#include <algorithm>

namespace tobrin {

namespace {
thread_local const RozpocetSpracovania* t_rozpocet = nullptr;
}  // namespace

double predvoleny_cas_spracovania_s() {
    bool ok = false;
    const double s = qEnvironmentVariable("TOBRIN_LIMIT_SPRACOVANIA_S").toDouble(&ok);
    // Unset, unparsable, zero or larger values yield the maximum.
    return ok && s > 0 && s < MAX_CAS_SPRACOVANIA_S ? s : MAX_CAS_SPRACOVANIA_S;
}

RozpocetSpracovania::RozpocetSpracovania(double sekundy)
    : limit_ms_(static_cast<qint64>(sekundy * 1000.0)), vonkajsi_(t_rozpocet) {
    od_zaciatku_.start();
    // With 2 s left outside, an inner 5 s becomes 2000 ms, so checking the innermost suffices.
    if (vonkajsi_) limit_ms_ = std::min(limit_ms_, vonkajsi_->zostava_ms());
    t_rozpocet = this;
}

RozpocetSpracovania::~RozpocetSpracovania() {
    // Scopes must end in reverse order on their own thread, or t_rozpocet would dangle.
    t_rozpocet = vonkajsi_;
}

qint64 RozpocetSpracovania::zostava_ms() const {
    return limit_ms_ - od_zaciatku_.elapsed();
}

void over_cas_spracovania() {
    if (t_rozpocet && t_rozpocet->zostava_ms() < 0)
        throw SpracovanieOdmietnute(QStringLiteral("spracovanie stránky trvalo príliš dlho (viac ako %1 s)")
                                        .arg(t_rozpocet->sekundy(), 0, 'g', 3));
}

}  // namespace tobrin
