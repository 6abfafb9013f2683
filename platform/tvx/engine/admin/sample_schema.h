// The sample schema: the orchard of a small fruit farm in a schema of its own (ORCHARD),
// with every column type, null values, a LONG value, named constraints of the four kinds,
// views, indexes, public and private synonyms, a database link back to the same database,
// a snapshot through it, users and roles with and without a password.
#ifndef TVX_ENGINE_ADMIN_SAMPLE_SCHEMA_H
#define TVX_ENGINE_ADMIN_SAMPLE_SCHEMA_H

#include <string>

namespace tvx::engine {

// Adds the sample schema to the database at `connect` (an alias or a directory; the link
// of the sample points back there, or to `link_connect` when given: where a database being
// built will live). `system_password` logs on as SYSTEM; `sample_password` becomes the
// password of the sample's users and of its password-protected role. Throws EngineError.
void AddSampleSchema(const std::string& connect, const std::string& system_password,
                     const std::string& sample_password, const std::string& link_connect = {});

}  // namespace tvx::engine

#endif
