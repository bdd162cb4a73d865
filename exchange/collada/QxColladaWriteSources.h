#pragma once
// The `source` elements of the Collada writer: float sources with named
// parameters, Name and IDREF sources and sources of 4 × 4 matrices, each
// appended complete to its parent.

#include <string>
#include <vector>

class TiXmlElement;

// Rows of P = names.size() values, taken row after row (a longer row gives
// its first P values).
void colladaAddFloatSource(TiXmlElement& parent, const std::string& id,
                           const std::vector<std::string>& names,
                           const std::vector<const double*>& rows);
// The same from a flat list of rows × P values.
void colladaAddFlatFloatSource(TiXmlElement& parent, const std::string& id,
                               const std::vector<std::string>& names,
                               const std::vector<double>& values);
void colladaAddNameSource(TiXmlElement& parent, const std::string& id, const std::string& name,
                          const std::vector<std::string>& values);
void colladaAddIdrefSource(TiXmlElement& parent, const std::string& id, const std::string& name,
                           const std::vector<std::string>& values);
// 16 values per matrix, row-major; a remainder is dropped from the count.
void colladaAddMatrixSource(TiXmlElement& parent, const std::string& id,
                            const std::vector<double>& values);
