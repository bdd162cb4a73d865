/* KalvenModeller extension interface: points, line segments, triangles, polylines, lights, camera paths, arcs and texts.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_BASIC_FIGURES_H
#define KM_API_BASIC_FIGURES_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

#endif /* KM_API_BASIC_FIGURES_H */
