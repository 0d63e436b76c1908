/*
 * Answers the table views' questions about text, colour, font and alignment from row lists
 * composed elsewhere. Both table models swap their rows inside a begin/end reset, so views drop
 * the indexes of the old rows. The filter holds one number per source row in odtien_: a negative
 * one hides the row, any other picks its shade. These numbers are recomputed for each query and
 * after each reset of the source, and apart from the day rows' background the filter passes the
 * source's data through.
 */
#include "gui/viewers/viewer_models.h"

#include <QBrush>
#include <QColor>

namespace tobrin {
namespace {

const QColor BIELA(QStringLiteral("#ffffff"));
const QColor CIERNA(QStringLiteral("#000000"));

// Wrapped explicitly as Qt::Alignment, so the variant holds the flags type and not a single enum
// value.
QVariant zarovnanie() { return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)); }

}  // namespace

// ---- DirektoriumModel ------------------------------------------------------------------

DirektoriumModel::DirektoriumModel(QObject* parent) : QAbstractTableModel(parent) {}

void DirektoriumModel::nastav_data(const Direktorium& data) {
    beginResetModel();
    riadky_ = zostav_tabulku_direktoria(data);
    index_v_obdobi_.assign(riadky_.size(), 0);
    // Counts day rows within their period, restarting at each header: header, day, day, header,
    // day gives 0, 0, 1, 0, 0. data() uses the number to pick the shade.
    int index = 0;
    for (std::size_t i = 0; i < riadky_.size(); ++i) {
        if (riadky_[i].hlavicka) index = 0;
        else index_v_obdobi_[i] = index++;
    }
    // DirektoriumFilter recomputes its numbers on this signal, so riadky_ must be complete by now.
    endResetModel();
}

void DirektoriumModel::nastav_font(const QFont& font) {
    font_ = font;
    tucny_font_ = font;
    tucny_font_.setBold(true);
}

// A valid parent has no children; that keeps the table flat for views and proxies that ask about
// each cell.
int DirektoriumModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(riadky_.size());
}

int DirektoriumModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : DIREKTORIUM_STLPCE; }

QVariant DirektoriumModel::data(const QModelIndex& index, int role) const {
    // Checked before the row is touched, since operator[] does no range check. An empty variant
    // tells the view to use its default.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= DIREKTORIUM_STLPCE) return {};
    const auto& r = riadky_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return r.bunky[index.column()];
    case Qt::BackgroundRole:
        return QBrush(QColor(r.hlavicka ? FARBA_HLAVICKY_SEKCIE : get_tag(r.nazov_obdobia, index_v_obdobi_[index.row()])));
    case Qt::ForegroundRole:
        return QBrush(r.hlavicka ? BIELA : CIERNA);
    case Qt::FontRole:
        return r.hlavicka ? tucny_font_ : font_;
    case Qt::TextAlignmentRole:
        return zarovnanie();
    default:
        return {};
    }
}

QVariant DirektoriumModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= DIREKTORIUM_STLPCE) return {};
    if (role == Qt::DisplayRole) return DIREKTORIUM_NADPISY_STLPCOV()[section];
    if (role == Qt::TextAlignmentRole) return zarovnanie();
    if (role == Qt::FontRole) return tucny_font_;
    return {};
}

// ---- DirektoriumFilter -----------------------------------------------------------------

DirektoriumFilter::DirektoriumFilter(DirektoriumModel* zdroj, QObject* parent)
    : QSortFilterProxyModel(parent), zdroj_(zdroj) {
    // The base class connects to the source here, before the connection below, so its reset
    // handling runs first; until the lambda runs, odtien_ still describes the old rows.
    setSourceModel(zdroj);
    // A new version resets the source; the kept rows must follow the new numbers.
    connect(zdroj, &QAbstractItemModel::modelReset, this, [this] { nastav_dotaz(dotaz_); });
}

void DirektoriumFilter::nastav_dotaz(const QString& dotaz) {
    dotaz_ = dotaz;
    // Must come before invalidateRowsFilter, which makes filterAcceptsRow read the new numbers.
    odtien_ = vyhladaj_v_direktoriu(zdroj_->riadky(), dotaz);
    invalidateRowsFilter();
    // A row that stays visible may still change its shade, and filtering alone sends no repaint
    // for it. With no rows left there is no valid index to announce.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// The pointer leads into the source model's vector, so it holds only until the next nastav_data.
// An index that maps to no source row gives null.
const RiadokTabulkyDirektoria* DirektoriumFilter::riadok(const QModelIndex& index) const {
    const QModelIndex s = mapToSource(index);
    if (!s.isValid() || s.row() >= static_cast<int>(zdroj_->riadky().size())) return nullptr;
    return &zdroj_->riadky()[s.row()];
}

QVariant DirektoriumFilter::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole) {
        const QModelIndex s = mapToSource(index);
        // The size check covers the time before the first query, when odtien_ is empty and the
        // source's own shade applies. Header rows always take the source's colour.
        if (s.isValid() && s.row() < static_cast<int>(odtien_.size())) {
            const auto& r = zdroj_->riadky()[s.row()];
            if (!r.hlavicka) return QBrush(QColor(get_tag(r.nazov_obdobia, odtien_[s.row()])));
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

bool DirektoriumFilter::filterAcceptsRow(int source_row, const QModelIndex&) const {
    // Rows without a number are let through, so the whole table shows before the first query.
    if (source_row < 0 || source_row >= static_cast<int>(odtien_.size())) return true;
    return odtien_[source_row] >= 0;
}

// ---- SlavnostiModel --------------------------------------------------------------------

SlavnostiModel::SlavnostiModel(QObject* parent) : QAbstractTableModel(parent) {}

// The list is taken by value and moved in, so a temporary from the caller is not copied.
void SlavnostiModel::nastav_riadky(std::vector<RiadokSlavenia> riadky) {
    beginResetModel();
    riadky_ = std::move(riadky);
    endResetModel();
}

// Sends no change signal; SlavnostiApp calls it before the model gets its view.
void SlavnostiModel::nastav_font(const QFont& font) {
    font_ = font;
    tucny_font_ = font;
    tucny_font_.setBold(true);
}

int SlavnostiModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(riadky_.size());
}

int SlavnostiModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant SlavnostiModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() != 0) return {};
    const auto& r = riadky_[index.row()];
    const bool hlavicka = r.typ == TypRiadkuSlavenia::hlavicka;
    switch (role) {
    case Qt::DisplayRole:
        return r.text;
    case Qt::BackgroundRole:
        return QBrush(QColor(r.pozadie));
    case Qt::ForegroundRole:
        return QBrush(hlavicka ? BIELA : CIERNA);
    case Qt::FontRole:
        // Headers and names are both bold and only details use the plain font. The column width in
        // SlavnostiApp is therefore measured in bold.
        return r.typ == TypRiadkuSlavenia::detail ? font_ : tucny_font_;
    case Qt::TextAlignmentRole:
        return zarovnanie();
    default:
        return {};
    }
}

QVariant SlavnostiModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section != 0) return {};
    if (role == Qt::DisplayRole) return QStringLiteral("Slávenia");
    if (role == Qt::TextAlignmentRole) return zarovnanie();
    if (role == Qt::FontRole) return tucny_font_;
    return {};
}

}  // namespace tobrin
