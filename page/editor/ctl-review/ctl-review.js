// "👁️ Review CTL": the exported file's text in the review dialog, or the reason it could not be
// generated.
import { generateCTLFile } from '../../document/ctl-export.js';
import { useService } from '../../core/services.js';
import { showCtlReview } from './ctl-review-dialog.js';
import { ERROR_PREFIX } from './ctl-review-text.js';

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

/**
 * Generates the CTL file and shows it in the review dialog. Answers whether the dialog opened.
 * @returns {boolean}
 */
export function reviewCTLFile() {
  try {
    showCtlReview(generateCTLFile());
    return true;
  } catch (error) {
    console.error(`❌ CTL review failed: ${errorText(error)}`);
    useService('dialog').alert(`${ERROR_PREFIX}${errorText(error)}`);
    return false;
  }
}
