// The CTL file on the page: the page-wide generator gains the file operations (generate, save or
// download, review), and the review dialog can be closed by whoever makes it stale.
import { CTLGenerator } from '../document/ctl-generator.js';
import { generateCTLFile } from '../document/ctl-export.js';
import { downloadCTLFile } from '../document/ctl-file.js';
import { provideService } from '../core/services.js';
import { reviewCTLFile } from '../editor/ctl-review/ctl-review.js';
import { closeCtlReview } from '../editor/ctl-review/ctl-review-dialog.js';

export function installCtlExport() {
  Object.assign(CTLGenerator, { generateCTLFile: () => generateCTLFile(), downloadCTLFile, reviewCTLFile });
  provideService('ctlReview', { close: closeCtlReview });
}
