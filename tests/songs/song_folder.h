#pragma once
// A song folder built in a temporary directory for one test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

namespace tobrin::test {

class SongFolder {
public:
    SongFolder() = default;
    QString path() const { return dir_.path(); }
    // Writes `data` to `rel` ("Večeradlo/016.txt"), creating subfolders.
    void put(const QString& rel, const QByteArray& data = "x\n") const {
        const QString full = QDir(dir_.path()).filePath(rel);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write fixture");
        f.write(data);
    }
    void put(std::initializer_list<const char*> rels) const {
        for (const char* r : rels) put(QString::fromUtf8(r));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace tobrin::test
