// The two popups of a sale.
//
// "Sell Car Popup" (`SellCar`, with the price knob `KnobController`): the player drags the knob to a
// markup of -5 % to +25 % on the listed price; the card follows with the price and profit, the bar
// with its fill and colour, and the texts with the verdict and the wait for a buyer. Confirming saves
// the asking price and the time of the buyer's call on the car's row.
//
// "Car Sold Popup" (`CarSold`): opened by the buyer's call after a deal. It pays the asking price,
// grants experience for the sale and its profit, deletes the car (all in one transaction), and when
// closed counts the sale and decides whether the rating prompt is due.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "foundation/core/BrennBehavior.h"
#include "foundation/data/MetricsTypes.h"

#include <memory>

class CarBlock;

class SellCar final : public engine::ComponentOf<SellCar, BrennBehavior> {
public:
    engine::Handle<CarBlock> carBlock;
    engine::Color red = engine::Color::Hex(0xFF4F3D);
    engine::Color yellow = engine::Color::Hex(0xFFB502);
    engine::Color green = engine::Color::Hex(0xA8E71E);
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Text> timeRangeValue;
    engine::Handle<engine::Text> bonusValue;
    engine::Handle<engine::Image> filler;
    float currentPercent = 0;
    int carBasePrice = 0;
    /// Seconds the player's level takes off the wait.
    int bonusTimeDecr = 0;

    void GenerateCar();
    /// Bound to the confirm button.
    void SellCarButton();
    /// Called by the knob.
    void UpdateKnobPosition(float realPercent, float percent);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    bool confirmed = false;
};

class KnobController final : public engine::ComponentOf<KnobController>,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler {
public:
    engine::Handle<SellCar> sellCarController;
    engine::Handle<engine::Text> prcValue;
    /// The two ends of the track.
    engine::Handle<engine::Object> start, end;
    engine::Vec2 offset{0};

    void CalculatePercent();
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override { CalculatePercent(); }
};

class CarSold final : public engine::ComponentOf<CarSold, BrennBehavior> {
public:
    engine::Handle<CarBlock> carBlock;
    engine::Handle<engine::Text> xpToNextLevel, saleExp, profit100Exp, totalExp;
    int profitValue = 0;

    void GenerateCar();
    void InitWindow();
    /// Bound to the popup's button.
    void CloseWindow();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    /// The sale statistics and the rating prompt's counters; runs inside the sale's transaction.
    void RecordSale();

    std::shared_ptr<MetricsTypes::Garage> sold;
    bool closing = false;
    /// The rating prompt is due; the garage hears of it when the popup closes.
    bool needToShowRate = false;
};
