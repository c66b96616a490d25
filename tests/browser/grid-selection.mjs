// Selecting grid cells the way the user does: a press on one cell with Shift held (a press on a
// water level without Shift would move it) and a drag to another.
export async function selectCells(page, from, to) {
  await from.evaluate((element) => element.scrollIntoView({ block: 'center', inline: 'nearest' }));
  const a = await from.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.keyboard.down('Shift');
  await page.mouse.down();
  const b = await to.boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 3 });
  await page.mouse.up();
  await page.keyboard.up('Shift');
}
