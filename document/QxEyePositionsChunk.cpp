#include "document/QxEyePositionsChunk.h"

#include "document/QxWqzFileIO.h"

namespace {

enum : std::uint16_t {
    eyePosition = 0xA100,
    eyeName = 0xA108,
    eyeProjection = 0xA110,
    eyeAngles = 0xA120,
    eyeExpandRatio = 0xA130,
    eyePan = 0xA140,
    eyeBox = 0xA150,
    eyeOpenWith = 0xA160,
    eyeCoordinateSystem = 0xA168,
};

void readFloats(QxWqzFileIO& io, double* out, int n) {
    for (int i = 0; i < n; ++i) {
        float v = 0;
        if (!io.readFloat(v))
            QxWqzFileIO::throwDamaged();
        out[i] = v;
    }
}

void writeFloats(QxWqzFileIO& io, const double* values, int n) {
    for (int i = 0; i < n; ++i)
        io.writeFloat(static_cast<float>(values[i]));
}

} // namespace

void writeEyePositionsChunk(QxWqzFileIO& io, const std::vector<std::unique_ptr<QxViewpoint>>& eyes) {
    io.beginChunk(wqzChunkEyePositions);
    for (const auto& eye : eyes) {
        io.beginChunk(eyePosition);
        io.beginChunk(eyeName);
        io.writeString(eye->name);
        io.endChunk();
        io.beginChunk(eyeProjection);
        io.writeBool(eye->perspective);
        io.writeFloat(static_cast<float>(eye->perspectiveAngle));
        io.endChunk();
        io.beginChunk(eyeAngles);
        const double angles[3] = {eye->viewAngle1, eye->viewAngle2, eye->viewAngle3};
        writeFloats(io, angles, 3);
        io.endChunk();
        io.beginChunk(eyeExpandRatio);
        io.writeFloat(static_cast<float>(eye->expandRatio));
        io.endChunk();
        io.beginChunk(eyePan);
        const double pan[2] = {eye->panX, eye->panY};
        writeFloats(io, pan, 2);
        io.endChunk();
        io.beginChunk(eyeBox);
        writeFloats(io, eye->box, 6);
        io.endChunk();
        if (eye->openWithDocument) {
            io.beginChunk(eyeOpenWith);
            io.writeBool(true);
            io.endChunk();
        }
        if (eye->coordinateSystem != 0) {
            io.beginChunk(eyeCoordinateSystem);
            io.writeInt32(eye->coordinateSystem);
            io.endChunk();
        }
        io.writeExtraData(eye->extraData.get());
        io.endChunk();
    }
    io.endChunk();
}

void readEyePositionsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                           std::vector<std::unique_ptr<QxViewpoint>>& eyes) {
    io.enterChunk(header);
    QxChunkHeader entry;
    while (io.readChunkHeader(entry)) {
        auto eye = std::make_unique<QxViewpoint>();
        io.enterChunk(entry);
        QxChunkHeader field;
        while (io.readChunkHeader(field)) {
            if (field.tag == wqzChunkExtraData) {
                eye->extraData = io.readExtraData(field);
                continue;
            }
            io.enterChunk(field);
            bool ok = true;
            switch (field.tag) {
            case eyeName:
                ok = io.readString(eye->name);
                break;
            case eyeProjection:
                ok = io.readBool(eye->perspective);
                readFloats(io, &eye->perspectiveAngle, 1);
                break;
            case eyeAngles: {
                double angles[3];
                readFloats(io, angles, 3);
                eye->viewAngle1 = angles[0];
                eye->viewAngle2 = angles[1];
                eye->viewAngle3 = angles[2];
                break;
            }
            case eyeExpandRatio:
                readFloats(io, &eye->expandRatio, 1);
                break;
            case eyePan: {
                double pan[2];
                readFloats(io, pan, 2);
                eye->panX = pan[0];
                eye->panY = pan[1];
                break;
            }
            case eyeBox:
                readFloats(io, eye->box, 6);
                break;
            case eyeOpenWith:
                ok = io.readBool(eye->openWithDocument);
                break;
            case eyeCoordinateSystem:
                ok = io.readInt32(eye->coordinateSystem);
                break;
            default:
                break;
            }
            if (!ok)
                QxWqzFileIO::throwDamaged();
            io.leaveChunk();
        }
        io.leaveChunk();
        eyes.push_back(std::move(eye));
    }
    io.leaveChunk();
}
