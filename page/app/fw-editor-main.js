// The one module fw-editor.html loads: installs the fireworks zone editor.
import { installZoneEditor } from '../fw-editor/zone-editor.js';

installZoneEditor();
