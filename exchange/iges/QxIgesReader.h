#pragma once
// One IGES read: the records and their sections, the Global section, the two
// passes over the directory, transformation-matrix chains, colour
// definitions, the entity parsers, the conversion of entities into figures,
// subfigures, parts and groups, and the pool that shapes new surfaces.
//
// Everything goes into the read batch; a read that throws leaves the batch
// to be dropped by the loader. Figures the conversion makes are owned by the
// reader until they reach the batch or a part, so the pool (the last member,
// destroyed first) has finished every surface before any figure dies.

#include "exchange/iges/QxIgesCurveList.h"
#include "exchange/iges/QxIgesRecords.h"
#include "geometry/Qx3DTMatrix.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxNurbsSurface;
class QxNurbsSurfaceFigure;
class QxPartFigure;
class QxThreadPool;
struct QxFileReadContext;

// A Subfigure Definition (308) of this read.
struct QxIgesSubfigureDefinition {
    std::vector<QxModelFigure*> figures; // owned by the reader until the part takes them
    std::int64_t partIndex = -1;         // in the batch's part list
    std::string name;
    const Qx3DTMatrix* matrix = nullptr;
};

// A Singular Subfigure Instance (408) met anywhere in this read.
struct QxIgesSubfigureInstance {
    std::int64_t definition = 0;
    std::int64_t matrixPointer = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    QxPartFigure* figure = nullptr;
    // The definition whose members hold the instance (0: the model or a group).
    std::int64_t owner = 0;
};

// A surface of revolution with what its trim curves need.
struct QxIgesRevolution {
    std::unique_ptr<QxNurbsSurface> surface;
    double startAngle = 0.0;
    double endAngle = 0.0;
    std::optional<QxIgesArcAngles> generatrixArc; // set when the generatrix is a circular arc
};

// The torus of a Toroidal Surface.
struct QxIgesTorus {
    Qx3DPoint centre, axis, reference;
    double majorRadius = 0.0, minorRadius = 0.0;
};

class QxIgesReader {
public:
    // The file is open for binary reading and stays owned by the caller.
    QxIgesReader(QxFileReadContext& context, std::FILE* file);
    ~QxIgesReader();
    QxIgesReader(const QxIgesReader&) = delete;
    QxIgesReader& operator=(const QxIgesReader&) = delete;

    // The whole read into the batch; throws QxException<std::int64_t> (code 1
    // stopped, 2 damaged) or anything else on failure.
    void read();

    // ---- records ---------------------------------------------------------
    // The next record at the file position into `record` (80 columns),
    // with the stop check and progress.
    void readRecord(std::string& record);
    // Seeks to record `index` (0-based over the whole file).
    void seekRecord(std::int64_t index);
    // The directory entry `number` (odd, inside D) and its parameter tokens.
    void readEntity(std::int64_t number, QxIgesDirectoryEntry& entry, QxIgesTokens& tokens);
    void splitParameters(std::string_view text, QxIgesTokens& tokens) const;
    void updateProgress();

    // ---- matrices and colours -------------------------------------------
    // The effective matrix of the Transformation Matrix entity `pointer`;
    // null when 0 or no such matrix.
    const Qx3DTMatrix* matrixFor(std::int64_t pointer) const;
    QxMaterial* getColorMaterial(std::int64_t colorNumber);

    // ---- parsers -----------------------------------------------------------
    std::optional<Qx3DPoint> parsePoint(const QxIgesTokens& t);
    std::optional<std::pair<Qx3DPoint, Qx3DPoint>> parseLine(const QxIgesTokens& t);
    // Top-level arcs as QxArc values: centre, start vector, sweep.
    struct ArcValues {
        Qx3DPoint centre;
        double radius = 0.0, a1 = 0.0, a2 = 0.0;
    };
    std::optional<ArcValues> parseCircularArc(const QxIgesTokens& t);
    std::optional<std::vector<Qx3DPoint>> parseCopiousData(const QxIgesTokens& t, int form);
    std::unique_ptr<QxNurbsCurve> parseParametricSplineCurve(const QxIgesTokens& t);
    std::unique_ptr<QxNurbsCurve> parseBSplineCurve(const QxIgesTokens& t);
    void parseCompositeCurve(const QxIgesTokens& t, QxIgesCurveList& out);
    void parseCurve(const QxIgesDirectoryEntry& e, const QxIgesTokens& t, QxIgesCurveList& out);
    std::unique_ptr<QxNurbsSurface> parseBSplineSurface(const QxIgesTokens& t);
    std::unique_ptr<QxNurbsSurface> parseRuledSurface(const QxIgesTokens& t);
    QxIgesRevolution parseSurfaceOfRevolution(const QxIgesTokens& t);
    std::unique_ptr<QxNurbsSurface> parseTabulatedCylinder(const QxIgesTokens& t);
    std::unique_ptr<QxNurbsSurface> parsePlaneSurface(const QxIgesTokens& t, int form);
    // Nothing when the major radius is negative.
    std::optional<QxIgesTorus> parseToroidalSurface(const QxIgesTokens& t, int form);
    void parseBoundary(const QxIgesTokens& t, QxIgesTrimPairs& out);
    void parseCurveOnSurface(const QxIgesTokens& t, QxIgesTrimPairs& out);

    // ---- conversion ----------------------------------------------------------
    // The figures of one entity, in the order made (owned by the reader).
    void convertEntity(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                       const QxIgesTokens& t);

    std::int64_t surfaceCount() const { return surfaceCount_; }

    // Reserves from the read's budget what one more use of a shared member
    // makes: `figures` figures and its parameters (points, control points)
    // as triangles; refuses the file with the budget message when spent.
    void reserveMemberUse(const QxIgesTokens& tokens, std::uint64_t figures);

    // Counts one entity of `type` passed over by design in the read's tally
    // of skipped elements.
    void skipEntity(int type, std::uint64_t count = 1);

private:
    // Record layer.
    void scanSections();
    void parseGlobal(const std::string& text);
    void readParameterText(std::int64_t pointer, std::string& text);
    void firstDirectoryPass();
    void resolveMatrixChains();
    void secondDirectoryPass();
    std::int64_t directoryEntryCount() const;
    void checkStopped() const;

    // Parser helpers.
    // The one NURBS curve of the entity at `pointer` with its own matrix;
    // null unless the entity gives exactly one.
    std::unique_ptr<QxNurbsCurve> readSingleCurve(std::int64_t pointer,
                                                  std::optional<QxIgesArcAngles>* arc = nullptr);
    void applyOwnMatrix(const QxIgesDirectoryEntry& e, QxIgesCurveList& list) const;
    // The base surface of a 143/144 with its own matrix; a revolution also
    // reports its angles.
    std::unique_ptr<QxNurbsSurface> readBaseSurface(std::int64_t pointer,
                                                    std::optional<QxIgesRevolution>& revolution);
    std::optional<Qx3DPoint> readPointEntity(std::int64_t pointer);
    std::optional<Qx3DPoint> readDirectionEntity(std::int64_t pointer, std::size_t minTokens);

    // Conversion helpers.
    template <typename F, typename... A> F* makeFigure(A&&... args);
    void convertCompositeMembers(std::vector<QxModelFigure*>& out, const QxIgesTokens& t,
                                 std::int64_t colorNumber, const Qx3DTMatrix* matrix);
    // A point, segment, arc, polygon or curve figure of the entity, turned by
    // `ownMatrix` then `outerMatrix` (either may be null).
    void convertSingleEntity(std::vector<QxModelFigure*>& out, int type, int form,
                             const QxIgesTokens& t, std::int64_t colorNumber,
                             const Qx3DTMatrix* ownMatrix, const Qx3DTMatrix* outerMatrix);
    QxNurbsSurfaceFigure* queueSurface(std::unique_ptr<QxNurbsSurface> surface,
                                       std::int64_t colorNumber, QxIgesTrimPairs* pairs);
    // The trim pairs of boundary entities with their own matrices; the
    // parameter curves of a revolution rewritten to the surface's parameters.
    void finishTrimPairs(QxIgesTrimPairs& pairs, std::size_t from, const QxIgesDirectoryEntry& e,
                         const std::optional<QxIgesRevolution>& revolution);
    void convertTrimmedSurface(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                               const QxIgesTokens& t);
    // A 144 on a Plane (108) bounded by the model-space curves of its
    // boundaries; counted as skipped when they give none.
    void convertTrimmedPlane(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                             const QxIgesDirectoryEntry& plane, const QxIgesTokens& planeTokens,
                             const std::vector<std::int64_t>& boundaries);
    void convertBoundedSurface(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                               const QxIgesTokens& t);
    // The faces of a Manifold Solid B-Rep Object as trimmed surfaces.
    void convertSolid(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                      const QxIgesTokens& t);
    void convertSubfigureInstance(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                                  const QxIgesTokens& t);
    void convertSubfigureDefinition(std::int64_t number, const QxIgesDirectoryEntry& e,
                                    const QxIgesTokens& t);
    void convertAssociativity(const QxIgesDirectoryEntry& e, const QxIgesTokens& t);
    void addTopLevelFigure(QxModelFigure* figure);
    std::unique_ptr<QxModelFigure> takeFigure(QxModelFigure* figure);
    void makePartsAndPlaceInstances();
    void dropInstancesWithoutPart();

    QxFileReadContext& context_;
    std::FILE* file_;
    std::int64_t position_ = 0;
    std::int64_t totalSize_ = 0;
    std::int64_t nextProgressStep_ = 0;
    std::int64_t surfaceCount_ = 0;
    std::vector<std::int64_t> recordPositions_;
    std::array<std::int64_t, 5> sectionStart_{};
    std::array<bool, 5> sectionSeen_{};
    std::unordered_map<std::int64_t, std::size_t> matrixIndexByDirectory_;
    std::vector<Qx3DTMatrix> matrices_;
    double resolution_ = 1e-6;
    char parameterDelimiter_ = ',';
    char recordDelimiter_ = ';';
    std::unordered_map<std::int64_t, std::uint32_t> colorByDirectory_;
    std::size_t figureMark_ = 0;
    // The definition whose members are being converted (0: none).
    std::int64_t currentDefinition_ = 0;
    std::map<std::int64_t, QxIgesSubfigureDefinition> definitions_;
    std::vector<QxIgesSubfigureInstance> pendingSubfigureInstances_;
    // The 402 groups of this read and the figures they hold.
    std::vector<QxGroupNode*> groups_;
    // Figures made and not yet handed to the batch or a part.
    std::unordered_map<QxModelFigure*, std::unique_ptr<QxModelFigure>> ownedFigures_;
    std::unique_ptr<QxThreadPool> pool_;
};
