// Markers and beat detection: the marker band becomes the `markers` service (the fountain file
// saves and loads its list, the transport jumps between its markers), its gestures are
// installed on the bands, the markers near the view follow the band's scrolling, and a new song
// starts without markers.
import { Grid } from '../document/grid.js';
import { provideService } from '../core/services.js';
import { MarkerBand, followBandScroll } from '../editor/markers/marker-band.js';
import { enableDrag } from '../editor/markers/marker-gestures.js';

export function installMarkers() {
  provideService('markers', MarkerBand);
  Grid.addBuildStep(() => MarkerBand.clear());
  followBandScroll();
  enableDrag();
}
