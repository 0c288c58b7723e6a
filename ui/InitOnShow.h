#pragma once

// Runs a dialog's OnInitDialog once, when it is first shown: by then the
// object is complete, so the virtual calls made from there (OnPrepare and the
// like) reach the subclass, which they would not from a constructor.

template <class Base> class CInitOnShow : public Base {
public:
    using Base::Base;

    int ShowModal() override
    {
        InitOnce();
        return Base::ShowModal();
    }
    bool Show(bool show = true) override
    {
        if (show)
            InitOnce();
        return Base::Show(show);
    }
    bool IsInitialised() const { return m_initialised; }

protected:
    virtual void OnInitDialog() {}

private:
    void InitOnce()
    {
        if (m_initialised)
            return;
        m_initialised = true;
        OnInitDialog();
    }
    bool m_initialised = false;
};
