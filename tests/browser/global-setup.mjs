// Runs once before the browser tests start their workers: makes the audio fixtures, so two
// workers never write the same file at once.
import { execFileSync } from 'node:child_process';
import { AUDIO_FIXTURE_FOLDER, MAKE_AUDIO_FIXTURES } from './audio-fixtures.mjs';

export default function makeAudioFixtures() {
  execFileSync(MAKE_AUDIO_FIXTURES, [AUDIO_FIXTURE_FOLDER], { stdio: 'ignore' });
}
