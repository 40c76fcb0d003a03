#pragma once

// The least a campaign can cost per recipient, measured on the machine at hand: the two
// committed marks of the journal as bare updates through the sqlite3 C API, on a table of
// the journal's shape in a file opened as the program opens its own (write-ahead log, normal
// sync), and one call from a worker thread to the window's thread and back, which every
// recipient's engine calls need. Processor time of the whole process, as the campaign is
// measured.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace bench {

inline double processCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A table of the journal's recipients' shape, every row pending, and its mark prepared.
class BareMarks {
public:
    BareMarks(const QString& file, int rows) {
        check(sqlite3_open(file.toUtf8().constData(), &m_db));
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE t (Campanha "
             "INTEGER, Linha INTEGER, Numero TEXT, Mensagem TEXT, Situacao TEXT, Motivo TEXT, "
             "Horario TEXT, PRIMARY KEY (Campanha, Linha))");
        exec("BEGIN");
        sqlite3_stmt* insert = prepare("INSERT INTO t VALUES (1, ?, 'x@c.us', 'm', 'pendente', "
                                       "'', NULL)");
        for (int row = 1; row <= rows; ++row)
            step(insert, row, nullptr);
        sqlite3_finalize(insert);
        exec("COMMIT");
        m_update = prepare("UPDATE t SET Situacao = ?, Motivo = '', Horario = '2026-03-04 "
                           "09:00:00' WHERE Campanha = 1 AND Linha = ?");
    }
    ~BareMarks() {
        sqlite3_finalize(m_update);
        sqlite3_close(m_db);
    }
    BareMarks(const BareMarks&) = delete;
    BareMarks& operator=(const BareMarks&) = delete;

    // One committed update (autocommit).
    void mark(int row, const char* state) { step(m_update, row, state); }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(m_db));
            std::exit(1);
        }
    }
    void exec(const char* sql) const { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr));
        return stmt;
    }
    // Binds the state (when given) and the row, runs the statement and resets it.
    void step(sqlite3_stmt* stmt, int row, const char* state) const {
        int index = 1;
        if (state)
            sqlite3_bind_text(stmt, index++, state, -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, index, row);
        check(sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }

    sqlite3* m_db{};
    sqlite3_stmt* m_update{};
};

struct Floor {
    double marksUs{};
    double callUs{};
    double total() const { return marksUs + callUs; }
};

// Runs `work` on a thread of its own while the calling (window's) thread keeps its event loop
// turning; returns the process's processor time it took, per item.
inline double onWorker(int items, const std::function<void()>& work) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread{QThread::create(work)};
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const double before = processCpuUs();
    thread->start();
    loop.exec();
    thread->wait();
    return (processCpuUs() - before) / items;
}

// `window` lives on the calling thread.
inline Floor measureFloor(const QString& folder, QObject& window, int recipients) {
    BareMarks table{QDir(folder).filePath(QStringLiteral("floor.db")), recipients};
    Floor floor;
    floor.marksUs = onWorker(recipients, [&] {
        for (int row = 1; row <= recipients; ++row) {
            table.mark(row, "enviando");
            table.mark(row, "enviado");
        }
    });
    long calls = 0;
    floor.callUs = onWorker(recipients, [&] {
        for (int i = 0; i < recipients; ++i)
            QMetaObject::invokeMethod(
                &window, [&calls] { ++calls; }, Qt::BlockingQueuedConnection);
    });
    if (calls != recipients)
        std::fprintf(stderr, "floor: %ld of %d calls reached the window's thread\n", calls,
                     recipients);
    return floor;
}

} // namespace bench
