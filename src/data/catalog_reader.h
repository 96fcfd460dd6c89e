#pragma once

// The fast reader of the contract catalogue: it walks the answer's bytes once with simdjson's
// on-demand parser and maps them straight into the records, without building a JSON document
// first. Add-on group lists and size lists that repeat byte for byte across products are read once
// and shared (the records are implicitly shared Qt values), and repeated texts share one string;
// this keeps a large menu small in memory as well as quick to read.
//
// It reads only what it is sure to read exactly as the general reader would: a successful UTF-8
// JSON answer of the right shape. Anything else (another status or charset, malformed JSON, a
// value of the wrong kind, numbers outside what simdjson takes) makes it give up, and the caller
// reads the answer the general way, which gives the same records or the exact error.

#include "api/api_client.h"
#include "domain/models.h"

#include <functional>
#include <optional>

namespace CatalogReader {

// The catalogue of a successful contract answer, or none when the fast reader gives up.
// `checkpoint` is called every few hundred products; it may throw to stop the read.
std::optional<Catalog> readContract(const ApiAnswer &answer, const std::function<void()> &checkpoint = {});

} // namespace CatalogReader
