// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A district of schools on PostgreSQL's logical replication: each school's
// server publishes its results and the district subscribes to each school;
// the district publishes its questions and each school subscribes to them
// in a database of its own (myslebor_district) that its pupils and teachers
// read but nobody there writes.
namespace bank {

struct DistrictJoin {
    QString code;           // the school's code in the district: a-z, 0-9, "_"
    QString school;         // the administrator's connection to the school's server
    QString district;       // the administrator's connection to the district's server
    QString role = QStringLiteral("myslebor_replication"); // the replication login on both servers
    // how the district reaches the school, and the school the district
    // (empty: host, port and database of the administrator's connections,
    // as the role); never a password: the servers' own ~/.pgpass holds it
    QString schoolLink, districtLink;
};

// Joins a school to the district: checks everything first and refuses,
// changing nothing, what PostgreSQL would refuse (a server that does not
// answer, wal_level not logical, no replication role, a school joined
// already or to another district, no free replication slot); a school
// joined already with the same code changes nothing and says so. A failure
// midway undoes the steps made. Returns what it did, line by line.
QStringList joinDistrict(const DistrictJoin &join);

// The school leaves the district: the subscriptions, slots, publication and
// the database of the district's questions on the school go; the games the
// district has received stay there, and the school's rows keep their code.
// Both servers must answer; a school not joined changes nothing.
QStringList leaveDistrict(const QString &code, const QString &school, const QString &district);

// Each school's subscription on the district (or the one school's): on or
// off, its worker, the last message from the school, the games received,
// the last game received and how long it took to arrive.
QStringList districtState(const QString &district, const QString &code = QString());

// A teacher's choice of the district's questions of a level (numbers as the
// district's bank has them, in the database myslebor_district of the school's
// server) appended to the school's own bank after its questions, all of them
// or none. Returns one line: which became which.
QString copyDistrictQuestions(int level, const QList<int> &numbers, const QString &from, const QString &to);

// the connection a server gives the other for replication: host, port and
// database (or service) of the administrator's connection, the role as user
QString linkFor(const QString &admin, const QString &role);

} // namespace bank
