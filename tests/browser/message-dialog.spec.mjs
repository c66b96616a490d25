import { test, expect } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => typeof window.customPrompt === 'function');
});

// Starts a dialog call in the page and keeps its promise's answer in window.answer.
const start = (page, call) => page.evaluate((source) => {
  window.answer = undefined;
  window.answered = false;
  Promise.resolve(new Function(`return ${source}`)()).then((value) => {
    window.answer = value;
    window.answered = true;
  });
}, call);
const answer = async (page) => {
  await page.waitForFunction(() => window.answered === true);
  return page.evaluate(() => window.answer);
};

const dialog = (page) => page.locator('#messageModal');
const buttons = (page) => page.locator('#messageModalButtons button');

test.describe('answers', () => {
  const cases = [
    // [call, how the user answers, expected answer]
    ['customConfirm("Delete?")', { click: 'OK' }, true],
    ['customConfirm("Delete?")', { click: 'Cancel' }, false],
    ['customConfirm("Delete?")', { key: 'Enter' }, true],
    ['customConfirm("Delete?")', { key: 'Escape' }, false],
    ['customAlert("Saved")', { click: 'OK' }, 'OK'],
    ['customAlert("Saved")', { key: 'Escape' }, 'OK'],
    ['customPrompt("Name", "Song name?", "Intro")', { click: 'OK' }, 'Intro'],
    ['customPrompt("Name", "Song name?", "Intro")', { type: ' two', key: 'Enter' }, 'Intro two'],
    ['customPrompt("Name", "Song name?", "Intro")', { type: 'x', key: 'Escape' }, null],
    ['customPrompt("Name", "Song name?", "Intro")', { click: 'Cancel' }, null],
    ['messageModal.show("Pick", "Which one?", ["Left", "Right", "Cancel"])', { click: 'Right' }, 'Right'],
    ['messageModal.show("Pick", "Which one?", ["Left", "Right", "Cancel"])', { key: 'Escape' }, 'Cancel'],
  ];
  for (const [call, action, expected] of cases) {
    test(`${call} answered by ${JSON.stringify(action)}`, async ({ page }) => {
      await start(page, call);
      await expect(dialog(page)).toBeVisible();
      if (action.click) {
        await buttons(page).filter({ hasText: new RegExp(`^${action.click}$`) }).click();
      } else {
        // Keys go to whatever the dialog focused 100 ms after opening.
        await page.waitForFunction(() => document.activeElement?.closest('#messageModal') !== null);
        if (action.type) await page.keyboard.type(action.type);
        await page.keyboard.press(action.key);
      }
      expect(await answer(page)).toEqual(expected);
      await expect(dialog(page)).toBeHidden();
    });
  }
});

test('titles, plain-text message with line breaks, primary first button, focus after 100 ms', async ({ page }) => {
  const cases = [
    // [call, title, button texts, focused element]
    ['customAlert("Line one\\nLine <b>two</b>")', 'Message', ['OK'], 'BUTTON'],
    ['customConfirm("Sure?")', 'Confirm', ['OK', 'Cancel'], 'BUTTON'],
    ['customPrompt("Rename", "New name:", "abc")', 'Rename', ['OK', 'Cancel'], 'INPUT'],
  ];
  for (const [call, title, labels, focusedTag] of cases) {
    await start(page, call);
    await expect(page.locator('#messageModalTitle')).toHaveText(title);
    await expect(buttons(page)).toHaveText(labels);
    await expect(buttons(page).first()).toHaveClass(/primary/);
    for (let i = 1; i < labels.length; i += 1) await expect(buttons(page).nth(i)).toHaveClass(/secondary/);
    await page.waitForFunction(() => document.activeElement?.closest('#messageModal') !== null);
    expect(await page.evaluate(() => document.activeElement.tagName)).toBe(focusedTag);
    await buttons(page).first().click();
    await answer(page);
  }
  await start(page, 'customAlert("Line one\\nLine <b>two</b>")');
  const content = page.locator('#messageModalContent');
  expect(await content.evaluate((el) => el.querySelector('b'))).toBeNull();
  expect(await content.innerText()).toBe('Line one\nLine <b>two</b>');
  await expect(page.locator('#messageModalContent input')).toHaveCount(0);
  await buttons(page).first().click();
  await answer(page);
  expect(await page.evaluate(() => document.querySelector('.message-input'))).toBeNull();
});

test('a second message waits for the first to be answered', async ({ page }) => {
  await page.evaluate(() => {
    window.order = [];
    customAlert('first').then(() => window.order.push('first'));
    customConfirm('second').then((ok) => window.order.push(`second ${ok}`));
  });
  await expect(page.locator('#messageModalContent')).toHaveText('first');
  await buttons(page).first().click();
  await expect(page.locator('#messageModalContent')).toHaveText('second');
  await buttons(page).filter({ hasText: 'Cancel' }).click();
  await expect(dialog(page)).toBeHidden();
  expect(await page.evaluate(() => window.order)).toEqual(['first', 'second false']);
});
