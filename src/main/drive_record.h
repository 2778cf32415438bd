#pragma once
// The live player record as `gridlot drive` shows and changes it, by the names the record's
// fields have in its saved form. Numbers and flags of a nested record (the hearts' `energy`)
// are also reachable by their own name when no field of the record has it, and always as
// `energyData.energy`.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/result.h"

namespace gridlot {

class DataManager;

// The record as saved, with the nested records' numbers and flags lifted to the top under
// their own names (where no field of the record has the name).
Result<nlohmann::ordered_json> RecordForState(const DataManager& record);

// Sets a number or flag of the live record from its text ("5000", "true", "1.5"). The error
// names the field: unknown, not a number or flag, or a value it cannot hold.
Status SetRecordField(DataManager& record, const std::string& field, const std::string& value);

}  // namespace gridlot
