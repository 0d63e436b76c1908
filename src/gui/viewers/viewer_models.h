#pragma once
// Item models of the two viewers: the directory table with its search filter, and the feast
// list. They only present the rows that viewer_rows decides.
#include "calendar/viewers/viewer_rows.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSortFilterProxyModel>

#include <memory>
#include <vector>

namespace tobrin {

// The whole directory: period headers and day rows of the active version.
class DirektoriumModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DirektoriumModel(QObject* parent = nullptr);

    void nastav_data(const Direktorium& data);
    void nastav_font(const QFont& font);
    const std::vector<RiadokTabulkyDirektoria>& riadky() const { return riadky_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<RiadokTabulkyDirektoria> riadky_;
    std::vector<int> index_v_obdobi_;
    QFont font_, tucny_font_;
};

// The search: hides rows without a hit and periods without any, and re-colours the kept rows
// by their order among the kept ones.
class DirektoriumFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DirektoriumFilter(DirektoriumModel* zdroj, QObject* parent = nullptr);

    void nastav_dotaz(const QString& dotaz);
    QString dotaz() const { return dotaz_; }
    const RiadokTabulkyDirektoria* riadok(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    DirektoriumModel* zdroj_;
    QString dotaz_;
    std::vector<int> odtien_;   // per source row, -1 hidden
};

// The feast list: one column of section headers, name rows and detail rows.
class SlavnostiModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlavnostiModel(QObject* parent = nullptr);

    void nastav_riadky(std::vector<RiadokSlavenia> riadky);
    void nastav_font(const QFont& font);
    const std::vector<RiadokSlavenia>& riadky() const { return riadky_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<RiadokSlavenia> riadky_;
    QFont font_, tucny_font_;
};

}  // namespace tobrin
