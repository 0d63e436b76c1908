// Shared helpers of the benchmarks that time tobrin-cli as a child process.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <sys/resource.h>

namespace bench {

// User and system CPU seconds of the finished child processes so far.
inline double cpu_deti_s() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// tobrin-cli given as the first argument, else beside the benchmark or one folder up.
inline QString najdi_cli(const QStringList& args) {
    if (args.size() > 1) return args.at(1);
    const QDir tu(QCoreApplication::applicationDirPath());
    for (const QString& kandidat : {tu.filePath(QStringLiteral("tobrin-cli")), tu.filePath(QStringLiteral("../tobrin-cli"))})
        if (QFileInfo(kandidat).isExecutable()) return QFileInfo(kandidat).canonicalFilePath();
    return {};
}

}  // namespace bench
