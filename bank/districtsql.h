// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The SQL of a district of schools: the schools' results carried to the
// district by PostgreSQL's logical replication, the district's questions
// carried down to each school the same way. Names are fixed here; a school's
// code and a role's name are checked (validDistrictName) before they stand
// in a statement.
namespace bank {

// a school's code or a role's name: small Latin letters, digits and "_", a letter first
bool validDistrictName(const QString &name);

// the school's publication of its results, and the district's of its questions
inline const char *const kResultsPublication = "myslebor_results";
inline const char *const kQuestionsPublication = "myslebor_questions";
// the database on a school's server that holds the district's questions
inline const char *const kDistrictDatabase = "myslebor_district";
// the subscription there
inline const char *const kQuestionsSubscription = "myslebor_district_questions";
// the district's subscription to a school (also the name of its slot on the school)
QString schoolSubscription(const QString &code);
// the slot on the district that carries its questions to a school
QString questionsSlot(const QString &code);

// On a school: its results carry its code (a column with the school's own
// default, also on every row there already), the replication role may read
// them, and they are published (new rows only: a game is never changed).
QStringList schoolResultsSql(const QString &code, const QString &role);
// On the district: the results take every school's rows, their key the
// school and the school's own key; when each arrived. Idempotent.
QStringList districtResultsSql();
// the tables of the district's questions that travel to the schools (not the
// writers' turn), schema-qualified
QStringList questionTables();
// On the district: its questions published, and readable by the role. Idempotent.
QStringList districtQuestionsSql(const QString &role);
// In the district's database on a school: pupils and teachers read the
// district's questions, nobody there writes them.
QStringList readOnlyQuestionsSql(bool pupilsRoleExists);

// The school's code its results carry, or empty when they carry none.
inline const char *const kSchoolCodeSql =
    "SELECT coalesce((SELECT pg_catalog.pg_get_expr(d.adbin, d.adrelid) FROM pg_catalog.pg_attrdef d"
    " JOIN pg_catalog.pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum"
    " WHERE d.adrelid = 'results.games'::regclass AND a.attname = 'school'), '')";

} // namespace bank
