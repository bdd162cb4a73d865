#pragma once
// The document's options of the exchange-file readers and writers (the
// settings file's "FileIO" group). Each exchange format reads its own
// block; the reset leaves the IGES block alone.

struct QxExchangeOptions {
    struct Dxf {
        bool inputTopYtoZ = false;
        int inputArcType = 0;                   // 0 … 1
        double inputArcSegmentationAngle = 10.0; // degrees, 0.1 … 180
        bool outputTopZtoY = false;
        bool outputSDivSurfaceByLattice = false;
    } dxf;
    struct Dae {
        bool inputTopYtoZ = false;
        bool inputPolygonsByTMesh = false;
        bool inputMakeBlock = false;
        bool outputTopZtoY = false;
        bool outputSDivSurfaceByLattice = false;
    } dae;
    struct Stl {
        bool inputTopYtoZ = false;
        bool outputTopZtoY = false;
        bool outputBinary = true;
        bool outputSDivSurfaceByLattice = false;
    } stl;
    struct Iges {
        bool inputTopYtoZ = false;
        bool outputTopZtoY = false;
        int outputUnit = 0; // 0 … 2
        bool outputSDivSurfaceByLattice = false;
    } iges;
    struct ThreeDs {
        bool inputTopYtoZ = false;
        bool outputTopZtoY = false;
        bool outputSDivSurfaceByLattice = false;
    } threeDs;
    struct Obj {
        bool inputTopYtoZ = true;
        bool inputPolygonsByTMesh = false;
    } obj;
    struct Wrl {
        bool inputTopYtoZ = true;
        bool inputPolygonsByTMesh = false;
        bool outputTopZtoY = true;
        bool outputSDivSurfaceByLattice = false;
    } wrl;

    // Every block but IGES back to its defaults.
    void resetToDefaults() {
        const Iges keep = iges;
        *this = QxExchangeOptions{};
        iges = keep;
    }
};
