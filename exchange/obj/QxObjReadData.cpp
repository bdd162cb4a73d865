// The material table of one OBJ read.

#include "exchange/obj/QxObjReadData.h"

// Keeps records in order and finds them by name through an index stored before the record is
// moved.
void QxObjMaterialTable::append(QxObjMaterialRecord record) {
    firstByName_.try_emplace(record.name, records_.size());
    records_.push_back(std::move(record));
}

// The pointer holds only until the next append, which may reallocate records_.
const QxObjMaterialRecord* QxObjMaterialTable::find(const std::u16string& name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : &records_[found->second];
}
