/*
 * Stores user coordinate systems as one outer chunk holding a record per system, each with a
 * sub-chunk per field. The systemFields table pairs every tag with its writer and reader, so both
 * directions share one definition. Reading collects the values in a SystemRead that outlives the
 * single record, then builds a system from it when the record ends.
 */
#include "document/QxCoordinateSystemsChunk.h"

#include "document/QxUserCoordinateSystem.h"

#include <array>

namespace {

enum : std::uint16_t {
    systemRecord = 0x4701,
    systemName = 0x4710,
    systemMatrix = 0x4720,
};

// Rows 0 to 2 of the system-to-world matrix; row 3 is (0, 0, 0, 1).
constexpr int storedValues = 12;

// What the records read so far said: a record without a name or a matrix
// takes the one of the record before it.
struct SystemRead {
    std::u16string name;
    // Starts as the identity, which serves a first record without a matrix. Reading replaces
    // elements 0 to 11 only, so 12 to 15 keep the row (0, 0, 0, 1).
    std::array<double, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct SystemField {
    std::uint16_t tag;
    void (*write)(QxWqzFileIO&, const QxUserCoordinateSystem&);
    void (*read)(QxWqzFileIO&, SystemRead&);
};

// The order here is the order of writing; reading finds the row by tag and accepts any order.
const SystemField systemFields[] = {
    {systemName, [](QxWqzFileIO& io, const QxUserCoordinateSystem& s) { io.writeString(s.name); },
     [](QxWqzFileIO& io, SystemRead& r) {
         if (!io.readString(r.name))
             QxWqzFileIO::throwDamaged();
     }},
    {systemMatrix,
     [](QxWqzFileIO& io, const QxUserCoordinateSystem& s) {
         for (int i = 0; i < storedValues; ++i)
             io.writeDouble(s.systemToWorld().data()[i]);
     },
     [](QxWqzFileIO& io, SystemRead& r) {
         // Asks for all 12 × 8 = 96 bytes before the first element is overwritten.
         io.requireInChunk(storedValues * sizeof(double));
         for (int i = 0; i < storedValues; ++i) {
             if (!io.readDouble(r.matrix[i]))
                 QxWqzFileIO::throwDamaged();
         }
     }},
};

} // namespace

void writeCoordinateSystemsChunk(QxWqzFileIO& io,
                                 const std::vector<QxUserCoordinateSystem*>& systems) {
    if (systems.size() <= 1)
        return;
    io.beginChunk(wqzChunkCoordinateSystems);
    // Index 0 is World.
    for (std::size_t i = 1; i < systems.size(); ++i) {
        io.beginChunk(systemRecord);
        for (const SystemField& field : systemFields) {
            io.beginChunk(field.tag);
            field.write(io, *systems[i]);
            io.endChunk();
        }
        io.writeExtraData(systems[i]->extraData.get());
        io.endChunk();
    }
    io.endChunk();
}

void readCoordinateSystemsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                                QxNativeReadBatch& batch) {
    // Declared outside the record loop so that values carry over: if record 1 has a name and a
    // matrix and record 2 only a name, system 2 gets its own name and the matrix of system 1.
    SystemRead state;
    io.enterChunk(header);
    QxChunkHeader record;
    while (io.readChunkHeader(record)) {
        // Made anew for each record: extra data, unlike name and matrix, is not inherited.
        std::unique_ptr<QxExtraDataStore> extraData;
        io.enterChunk(record);
        QxChunkHeader sub;
        while (io.readChunkHeader(sub)) {
            if (sub.tag == wqzChunkExtraData) {
                extraData = io.readExtraData(sub);
                continue;
            }
            const SystemField* field = nullptr;
            for (const SystemField& f : systemFields) {
                if (f.tag == sub.tag)
                    field = &f;
            }
            if (field == nullptr) {
                // Unknown tags are passed over, so a record with additional fields still loads.
                io.skipChunk(sub);
                continue;
            }
            io.enterChunk(sub);
            field->read(io, state);
            io.leaveChunk();
        }
        io.leaveChunk();
        auto system =
            std::make_unique<QxUserCoordinateSystem>(state.name, Qx3DTMatrix(state.matrix.data()));
        // Systems join the batch one by one, so those before a damaged record are already in it
        // when the exception leaves.
        system->extraData = std::move(extraData);
        batch.coordinateSystems.push_back(std::move(system));
    }
    io.leaveChunk();
}
