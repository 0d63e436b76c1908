#pragma once
// The work on a page after its transfer: a time budget of its own and the refusal that ends it.
// The transfer has its bounds (size, time); these keep a page within them from costing minutes
// of parsing and cleaning.
#include <QElapsedTimer>
#include <QString>
#include <stdexcept>

namespace tobrin {

// Processing of one page (parsing, extraction, cleaning, re-cut): real pages take milliseconds.
inline constexpr double MAX_CAS_SPRACOVANIA_S = 5.0;
// MAX_CAS_SPRACOVANIA_S, or TOBRIN_LIMIT_SPRACOVANIA_S when set lower (tests of the budget).
double predvoleny_cas_spracovania_s();

// Why the processing of a page stopped: one Slovak phrase for the operator.
class SpracovanieOdmietnute : public std::runtime_error {
public:
    explicit SpracovanieOdmietnute(const QString& dovod) : std::runtime_error(dovod.toStdString()), dovod_(dovod) {}
    const QString& dovod() const { return dovod_; }

private:
    QString dovod_;
};

// While it lives, the calling thread's processing has `sekundy` to finish. Scopes nest: an
// inner one never extends an outer one.
class RozpocetSpracovania {
public:
    explicit RozpocetSpracovania(double sekundy = predvoleny_cas_spracovania_s());
    ~RozpocetSpracovania();
    RozpocetSpracovania(const RozpocetSpracovania&) = delete;
    RozpocetSpracovania& operator=(const RozpocetSpracovania&) = delete;

    qint64 zostava_ms() const;
    double sekundy() const { return limit_ms_ / 1000.0; }

private:
    QElapsedTimer od_zaciatku_;
    qint64 limit_ms_;
    const RozpocetSpracovania* vonkajsi_;
};

// Called between the steps and inside the loops of the processing: throws SpracovanieOdmietnute
// once the current thread's budget is used up; without a budget it does nothing.
void over_cas_spracovania();

}  // namespace tobrin
